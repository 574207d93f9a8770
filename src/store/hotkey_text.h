#pragma once

#include <QString>
#include <optional>

#include "platform/hotkey_service.h"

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

// A global hotkey as the settings hold it ("Alt+Down", "CTRL+V"): the
// registration's virtual key (HotkeyService lists them) and its modifier
// flags (kModShift, kModControl, kModAlt).
struct ShortcutKey {
  int virtual_key = 0;
  unsigned modifiers = 0;
  bool operator==(const ShortcutKey&) const = default;
};

// Reads the prefixes "Shift+", "Ctrl+" and "Alt+" in any order and then one
// key name ("A"-"Z", "0"-"9", "F1"-"F12", "BkSp", "Tab", "Esc", "Enter",
// "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down",
// "Ins", "Del"), all without regard to case. A text that does not read
// (an unknown name, a key missing, anything after the key) gives key 0 and
// no modifiers, which registers nothing.
ShortcutKey ParseShortcutText(const QString& text);
// The text the settings store for a hotkey, prefixes in the order Shift+,
// Ctrl+, Alt+ and the key's name as listed above; empty for a key that has
// no name there. ParseShortcutText reads every text it writes back to the
// same hotkey.
QString ShortcutText(int virtual_key, unsigned modifiers);

}  // namespace scrapwell
