#include "paste/key_strings.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_keyboard.h"

namespace scrapwell {
namespace {

struct KeyCase {
  QString keys;
  QStringList expected;
};

// The fake keyboard's key codes are the virtual keys: Shift 16, Ctrl 17,
// Alt 18, 'A' 65, Enter 13, F1 112, Home 36, '1' 49.
TEST(KeyStringTest, EachCodeSendsItsKeys) {
  const KeyCase cases[] = {
      {QString("ab") + QChar(13), {"down 65", "up 65", "down 66", "up 66", "down 13", "up 13"}},
      {"A", {"down 16", "down 65", "up 65", "up 16"}},
      {"!", {"down 16", "down 49", "up 49", "up 16"}},
      // Held by the string's own codes: no automatic Shift for the capital.
      {QString(QChar(kCtrlDown)) + "a" + QChar(kCtrlUp),
       {"down 17", "down 65", "up 65", "up 17"}},
      {QString(QChar(kShiftDown)) + "a" + QChar(kShiftUp),
       {"down 16", "down 65", "up 65", "up 16"}},
      {kReleaseAltAndPasteKeys, {"up 18", "down 17", "down 86", "up 86", "up 17"}},
      // A string that ends inside a modifier still lets go of it.
      {QString(QChar(kCtrlDown)) + "v", {"down 17", "down 86", "up 86", "up 17"}},
      {QString(QChar(0xE4)) + QChar(0xEF) + QChar(0xF0) + QChar(0xF9),
       {"down 112", "up 112", "down 123", "up 123", "down 36", "up 36", "down 46", "up 46"}},
      // A line feed has no key; a character the layout lacks is lent one.
      {QString(QChar(10)) + QChar(0x20AC), {"unmapped \u20AC"}},
      {"", {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys.toStdString());
    FakeKeyboard keyboard;
    SendKeyString(keyboard, c.keys);
    EXPECT_EQ(keyboard.log(), c.expected);
    EXPECT_TRUE(keyboard.KeysDown().isEmpty());
  }
}

// Typed text is its characters, never key codes: "ü" (252, Ctrl down in a
// key string) and "ÿ" (255, Alt up) are letters here.
TEST(KeyStringTest, TypedTextIsItsCharactersWithOneEnterPerLineBreak) {
  const KeyCase cases[] = {
      {"Hi!\r\nx\ty",
       {"down 16", "down 72", "up 72", "up 16", "down 73", "up 73", "down 16", "down 49", "up 49",
        "up 16", "down 13", "up 13", "down 88", "up 88", "down 9", "up 9", "down 89", "up 89"}},
      {"a\rb\nc", {"down 65", "up 65", "down 13", "up 13", "down 66", "up 66", "down 13", "up 13",
                   "down 67", "up 67"}},
      {QString::fromUtf16(u"\u00fc\u00ff\u00e9\u20ac\U0001F600"),
       {"unmapped \u00fc", "unmapped \u00ff", "unmapped \u00e9", "unmapped \u20ac",
        QString::fromUtf16(u"unmapped \U0001F600")}},
      {QString(QChar(1)) + QChar(0x7F) + "z", {"down 90", "up 90"}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys.toStdString());
    FakeKeyboard keyboard;
    TypeText(keyboard, c.keys);
    EXPECT_EQ(keyboard.log(), c.expected);
    EXPECT_TRUE(keyboard.KeysDown().isEmpty());
  }
}

}  // namespace
}  // namespace scrapwell
