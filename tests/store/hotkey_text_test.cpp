#include "store/hotkey_text.h"

#include <gtest/gtest.h>

namespace scrapwell {
namespace {

TEST(HotkeyTextTest, DisplayTextOfEachStoredForm) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"F12", "F12-"},
      {"F5", "F5-"},
      {"F1", "F1-"},
      {"3Z", "CTRL-SHIFT-Z"},
      {"1K", "CTRL-ALT-K"},
      {"2A", "SHIFT-ALT-A"},
      {"4B", "ALT-B"},
      {"5C", "CTRL-C"},
      {"60", "SHIFT-0"},
      // A lone character (older files) is the key with Ctrl+Alt; a lone "F"
      // is the letter, not a function key.
      {"x", "CTRL-ALT-x"},
      {"F", "CTRL-ALT-F"},
      // Values no form describes are shown as stored instead of a made-up
      // modifier or a crash.
      {"7A", "7A"},
      {"0A", "0A"},
      {"F13", "F13"},
      {"F0", "F0"},
      {"1AB", "1AB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HotkeyDisplayText(c.stored), QString(c.shown)) << c.stored;
  }
}

TEST(HotkeyTextTest, DecodedValuesEncodeBackToTheStoredText) {
  for (const char* stored : {"1A", "2Z", "39", "4K", "50", "6Q", "F1", "F9", "F12"}) {
    const std::optional<HotkeyValue> value = DecodeHotkeyValue(stored);
    ASSERT_TRUE(value) << stored;
    EXPECT_EQ(EncodeHotkeyValue(*value), QString(stored));
  }
  const HotkeyValue f12 = *DecodeHotkeyValue("F12");
  EXPECT_TRUE(f12.function_key);
  EXPECT_FALSE(f12.modifiers);
  EXPECT_EQ(f12.key, "12");
  EXPECT_EQ(DecodeHotkeyValue("3Z")->modifiers, HotkeyModifiers::kCtrlShift);
  EXPECT_FALSE(DecodeHotkeyValue(""));
  EXPECT_FALSE(DecodeHotkeyValue("F05"));
}

}  // namespace
}  // namespace scrapwell
