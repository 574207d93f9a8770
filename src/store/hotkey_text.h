#pragma once

#include <QString>
#include <optional>

namespace scrapwell {

// A clip's hotkey as its HotkeyChars column holds it: a modifier code "1"-"6"
// followed by the key ("1K" is Ctrl+Alt+K), or "F1"-"F12" for a function key
// without modifiers. A lone character (never written by the program, but
// found in older files) is that key with Ctrl+Alt.
enum class HotkeyModifiers { kCtrlAlt = 1, kShiftAlt, kCtrlShift, kAlt, kCtrl, kShift };

struct HotkeyValue {
  // Empty for a function key.
  std::optional<HotkeyModifiers> modifiers;
  // The key character ("K", "0"), or the function key's number as text ("12").
  QString key;
  bool function_key = false;
  bool operator==(const HotkeyValue&) const = default;
};

// "CTRL-ALT", "SHIFT-ALT", "CTRL-SHIFT", "ALT", "CTRL" or "SHIFT".
QString HotkeyModifierName(HotkeyModifiers modifiers);

// nullopt for an empty value and for a value that none of the forms above
// describes (an unknown modifier code, "F0", "F13").
std::optional<HotkeyValue> DecodeHotkeyValue(const QString& hotkey_chars);
// The stored form of `value`.
QString EncodeHotkeyValue(const HotkeyValue& value);

// The text a list shows for a stored hotkey value: "CTRL-ALT-K" for "1K",
// "F5-" for "F5", "CTRL-ALT-x" for a lone "x", empty for an empty value. A
// value that does not decode is shown as stored, so nothing is hidden.
QString HotkeyDisplayText(const QString& hotkey_chars);

}  // namespace scrapwell
