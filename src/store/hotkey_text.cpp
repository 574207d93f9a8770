#include "store/hotkey_text.h"

namespace scrapwell {
namespace {

// In modifier-code order: code n is entry n - 1.
constexpr const char* kModifierNames[] = {"CTRL-ALT", "SHIFT-ALT", "CTRL-SHIFT",
                                          "ALT",      "CTRL",      "SHIFT"};
constexpr int kModifierCodes = 6;
constexpr int kLastFunctionKey = 12;

}  // namespace

QString HotkeyModifierName(HotkeyModifiers modifiers) {
  return QString::fromLatin1(kModifierNames[static_cast<int>(modifiers) - 1]);
}

std::optional<HotkeyValue> DecodeHotkeyValue(const QString& hotkey_chars) {
  if (hotkey_chars.isEmpty()) return std::nullopt;
  if (hotkey_chars.size() == 1) {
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
  const int code = hotkey_chars[0].digitValue();
  if (hotkey_chars.size() != 2 || code < 1 || code > kModifierCodes) return std::nullopt;
  return HotkeyValue{static_cast<HotkeyModifiers>(code), hotkey_chars.mid(1), false};
}

QString EncodeHotkeyValue(const HotkeyValue& value) {
  if (value.function_key) return "F" + value.key;
  const auto modifiers = value.modifiers.value_or(HotkeyModifiers::kCtrlAlt);
  return QString::number(static_cast<int>(modifiers)) + value.key;
}

QString HotkeyDisplayText(const QString& hotkey_chars) {
  const std::optional<HotkeyValue> value = DecodeHotkeyValue(hotkey_chars);
  if (!value) return hotkey_chars;
  if (value->function_key) return "F" + value->key + "-";
  return HotkeyModifierName(*value->modifiers) + "-" + value->key;
}

}  // namespace scrapwell
