/*
 * Converts between three hotkey texts: a clip's stored HotkeyChars value, the label a list shows
 * for it, and a global shortcut's settings text. DecodeHotkeyValue and EncodeHotkeyValue turn the
 * stored value into a HotkeyValue and back, and HotkeyDisplayText builds the label from the
 * decoded form. ParseShortcutText and ShortcutText share the named-key and prefix tables, with
 * VirtualKeyOfName mapping one key name to its virtual key.
 */
#include "store/hotkey_text.h"

namespace scrapwell {
namespace {

// In modifier-code order: code n is entry n - 1.
constexpr const char* kModifierNames[] = {"CTRL-ALT", "SHIFT-ALT", "CTRL-SHIFT",
                                          "ALT",      "CTRL",      "SHIFT"};
// Highest modifier digit a stored value may start with.
constexpr int kModifierCodes = 6;
constexpr int kLastFunctionKey = 12;

// Virtual keys of the named keys that are neither letters, digits nor
// function keys.
struct NamedKey {
  const char* name;
  int virtual_key;
};
// Looked up by name when parsing and by virtual key when writing.
constexpr NamedKey kNamedKeys[] = {
    {"BkSp", 8},  {"Tab", 9},    {"Enter", 13}, {"Esc", 27},  {"Space", 32},
    {"PgUp", 33}, {"PgDn", 34},  {"End", 35},   {"Home", 36}, {"Left", 37},
    {"Up", 38},   {"Right", 39}, {"Down", 40},  {"Ins", 45},  {"Del", 46},
};
// F1 through F12 are the virtual keys 112 through 123.
constexpr int kVirtualKeyF1 = 112;

// In the order the settings write them.
constexpr struct {
  const char* prefix;
  unsigned flag;
} kShortcutPrefixes[] = {{"Shift+", kModShift}, {"Ctrl+", kModControl}, {"Alt+", kModAlt}};

int VirtualKeyOfName(const QString& name) {
  if (name.isEmpty()) return 0;
  if (name.size() == 1) {
    const QChar c = name[0].toUpper();
    // A letter or digit is its own upper-case character code, so "k" gives 75.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c.unicode();
    return 0;
  }
  // Of up to three characters starting with F, only "F1".."F12" name a key; "Fx" gives 0.
  if (name.size() <= 3 && name[0].toUpper() == 'F') {
    const QString number = name.mid(1);
    bool ok = false;
    const int n = number.toInt(&ok);
    // "F01" or "F+1" names no key.
    if (ok && n >= 1 && n <= kLastFunctionKey && QString::number(n) == number) {
      return kVirtualKeyF1 + n - 1;
    }
    return 0;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (name.compare(QLatin1String(key.name), Qt::CaseInsensitive) == 0) return key.virtual_key;
  }
  return 0;
}

}  // namespace

QString HotkeyModifierName(HotkeyModifiers modifiers) {
  // Code n picks entry n - 1, so kCtrlShift (3) gives "CTRL-SHIFT"; any value outside the six
  // codes indexes past the table.
  return QString::fromLatin1(kModifierNames[static_cast<int>(modifiers) - 1]);
}

std::optional<HotkeyValue> DecodeHotkeyValue(const QString& hotkey_chars) {
  if (hotkey_chars.isEmpty()) return std::nullopt;
  if (hotkey_chars.size() == 1) {
    // A lone character is kept as the key, with Ctrl+Alt.
    return HotkeyValue{HotkeyModifiers::kCtrlAlt, hotkey_chars, false};
  }
  if (hotkey_chars.startsWith('F')) {
    // Only the plain decimal forms "1".."12": "F05" or "F+5" is no key.
    const QString number = hotkey_chars.mid(1);
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 1 || n > kLastFunctionKey || QString::number(n) != number) return std::nullopt;
    return HotkeyValue{std::nullopt, number, true};
  }
  // digitValue gives -1 for a non-digit, so "XK" fails the range test; "7K" and "1KK" are refused
  // as well.
  const int code = hotkey_chars[0].digitValue();
  if (hotkey_chars.size() != 2 || code < 1 || code > kModifierCodes) return std::nullopt;
  return HotkeyValue{static_cast<HotkeyModifiers>(code), hotkey_chars.mid(1), false};
}

QString EncodeHotkeyValue(const HotkeyValue& value) {
  if (value.function_key) return "F" + value.key;
  // A value without modifiers is written with code 1, so a decoded lone "x" is stored back as
  // "1x".
  const auto modifiers = value.modifiers.value_or(HotkeyModifiers::kCtrlAlt);
  return QString::number(static_cast<int>(modifiers)) + value.key;
}

QString HotkeyDisplayText(const QString& hotkey_chars) {
  const std::optional<HotkeyValue> value = DecodeHotkeyValue(hotkey_chars);
  if (!value) return hotkey_chars;
  if (value->function_key) return "F" + value->key + "-";
  return HotkeyModifierName(*value->modifiers) + "-" + value->key;
}

ShortcutKey ParseShortcutText(const QString& text) {
  QStringView rest(text);
  unsigned modifiers = 0;
  // The prefix pass repeats until none matches, so "alt+ctrl+V" reads as kModAlt | kModControl
  // with key 86, and a repeated prefix is read again.
  for (bool found = true; found;) {
    found = false;
    for (const auto& prefix : kShortcutPrefixes) {
      if (rest.startsWith(QLatin1String(prefix.prefix), Qt::CaseInsensitive)) {
        modifiers |= prefix.flag;
        rest = rest.mid(qsizetype(qstrlen(prefix.prefix)));
        found = true;
      }
    }
  }
  const int virtual_key = VirtualKeyOfName(rest.toString());
  if (virtual_key == 0) return {};
  return {virtual_key, modifiers};
}

QString ShortcutText(int virtual_key, unsigned modifiers) {
  QString name;
  if ((virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9')) {
    name = QChar(virtual_key);
  } else if (virtual_key >= kVirtualKeyF1 && virtual_key < kVirtualKeyF1 + kLastFunctionKey) {
    name = "F" + QString::number(virtual_key - kVirtualKeyF1 + 1);
  } else {
    for (const NamedKey& key : kNamedKeys) {
      if (key.virtual_key == virtual_key) name = QString::fromLatin1(key.name);
    }
  }
  if (name.isEmpty()) return {};
  QString text;
  // Prefixes come out in table order whatever order they were read in.
  for (const auto& prefix : kShortcutPrefixes) {
    if (modifiers & prefix.flag) text += QLatin1String(prefix.prefix);
  }
  return text + name;
}

}  // namespace scrapwell
