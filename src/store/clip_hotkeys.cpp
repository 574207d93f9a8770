#include "store/clip_hotkeys.h"

#include <algorithm>

#include "store/clip_store.h"

namespace scrapwell {

QList<ClipHotkeyRow> ReadClipHotkeys(const ClipStore& store, bool* failed) {
  SqlQuery query = store.Query(
      "SELECT HotKeyChars, HotKeyAction, ROWID FROM CLIPDATA WHERE HotKeyChars<>''");
  QList<ClipHotkeyRow> rows;
  while (query.Next()) {
    rows.append({query.Text(0), int(query.Int64(1)), query.Int64(2)});
  }
  if (failed) *failed = query.failed();
  // Oldest clip first, so that of two clips with one hotkey the older keeps
  // it. Sorted here: with ORDER BY the planner would scan every clip in id
  // order instead of the few in the hotkey index.
  std::sort(rows.begin(), rows.end(),
            [](const ClipHotkeyRow& a, const ClipHotkeyRow& b) { return a.clip_id < b.clip_id; });
  return rows;
}

}  // namespace scrapwell
