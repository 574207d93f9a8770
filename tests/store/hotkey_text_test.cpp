#include "store/hotkey_text.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(ShortcutTextTest, ReadsPrefixesInAnyOrderAndKeyNamesWithoutCase) {
  const struct {
    const char* text;
    int key;
    unsigned modifiers;
  } cases[] = {
      {"Alt+Down", 40, kModAlt},
      {"Alt+Up", 38, kModAlt},
      {"CTRL+V", 'V', kModControl},
      {"ctrl+shift+a", 'A', kModShift | kModControl},
      {"Alt+Ctrl+Shift+9", '9', kModShift | kModControl | kModAlt},
      {"Shift+Alt+F12", 123, kModShift | kModAlt},
      {"F1", 112, 0},
      {"f10", 121, 0},
      {"z", 'Z', 0},
      {"Ctrl+BkSp", 8, kModControl},
      {"TAB", 9, 0},
      {"Enter", 13, 0},
      {"Esc", 27, 0},
      {"Space", 32, 0},
      {"PgUp", 33, 0},
      {"pgdn", 34, 0},
      {"End", 35, 0},
      {"Home", 36, 0},
      {"Left", 37, 0},
      {"Right", 39, 0},
      {"Ins", 45, 0},
      {"Shift+Del", 46, kModShift},
      // Nothing that misses the key, adds to it or names an unknown key
      // reads as a hotkey, and the modifiers read so far are dropped too.
      {"", 0, 0},
      {"Ctrl+", 0, 0},
      {"Ctrl+Alt", 0, 0},
      {"Win+A", 0, 0},
      {"Ctrl+AB", 0, 0},
      {"Ctrl+A ", 0, 0},
      {" Ctrl+A", 0, 0},
      {"Ctrl-A", 0, 0},
      {"F0", 0, 0},
      {"F13", 0, 0},
      {"F01", 0, 0},
      {"Alt+Downward", 0, 0},
      {"+", 0, 0},
      {"\u00c4", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseShortcutText(QString::fromUtf8(c.text)), (ShortcutKey{c.key, c.modifiers}))
        << c.text;
  }
}

TEST(ShortcutTextTest, WrittenTextsReadBackToTheSameHotkey) {
  std::vector<int> keys = {8, 9, 13, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46};
  for (int key = 'A'; key <= 'Z'; ++key) keys.push_back(key);
  for (int key = '0'; key <= '9'; ++key) keys.push_back(key);
  for (int key = 112; key <= 123; ++key) keys.push_back(key);
  for (int key : keys) {
    for (unsigned modifiers = 0; modifiers <= (kModShift | kModControl | kModAlt); ++modifiers) {
      const QString text = ShortcutText(key, modifiers);
      ASSERT_FALSE(text.isEmpty()) << key;
      EXPECT_EQ(ParseShortcutText(text), (ShortcutKey{key, modifiers})) << text.toStdString();
    }
  }
  // The settings' own order of the prefixes.
  EXPECT_EQ(ShortcutText(40, kModAlt | kModShift | kModControl), "Shift+Ctrl+Alt+Down");
  EXPECT_EQ(ShortcutText(112, 0), "F1");
  // Keys without a name write nothing rather than a text that reads as
  // another key.
  EXPECT_EQ(ShortcutText(0, kModAlt), "");
  EXPECT_EQ(ShortcutText('a', 0), "");
  EXPECT_EQ(ShortcutText(124, 0), "");
}

}  // namespace
}  // namespace scrapwell
