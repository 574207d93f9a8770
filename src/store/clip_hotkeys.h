#pragma once

#include <QList>
#include <QString>

namespace scrapwell {

class ClipStore;

// A clip that carries a hotkey: its HotkeyChars value (see hotkey_text.h),
// its action (0 copy, 1 copy and paste, 2 copy and type) and its ROWID.
struct ClipHotkeyRow {
  QString hotkey_chars;
  int action = 0;
  qint64 clip_id = 0;
  bool operator==(const ClipHotkeyRow&) const = default;
};

// Every clip with a hotkey, in the store's order. `failed` is set when the
// read failed (the list is then empty or partial).
QList<ClipHotkeyRow> ReadClipHotkeys(const ClipStore& store, bool* failed = nullptr);

}  // namespace scrapwell
