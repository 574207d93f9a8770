#include "store/clip_hotkeys.h"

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
  return rows;
}

}  // namespace scrapwell
