// Synthesised keys against a real X server, typed into another program's
// text field (the sink_window tool) under openbox.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QSignalSpy>
#include <cstdlib>
#include <memory>

#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_window_system.h"
#include "platform/x11_desktop.h"
#include "platform/x11_sink.h"

namespace scrapwell {
namespace {

using test::SinkWindow;
using test::WaitUntil;

bool Xdotool(const QStringList& arguments) {
  return QProcess::execute("xdotool", arguments) == 0;
}

class X11KeyboardTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(test::Desktop(), nullptr) << "no X display";
    ASSERT_TRUE(hotkeys_.connected());
    other_ = xcb_connect(display().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other_));
  }
  void TearDown() override {
    // Keys a failed test left down would change the next test's keys.
    Xdotool({"keyup", "Control_L", "Shift_L", "Shift_R", "Alt_L", "k"});
    xcb_disconnect(other_);
  }

  static QString display() { return test::Desktop() ? test::Desktop()->display() : QString(); }

  // Shows a sink and gives it the focus.
  void Focus(const SinkWindow& sink) {
    ASSERT_NE(sink.id(), 0u);
    ASSERT_TRUE(windows_.Activate(sink.id(), std::chrono::seconds(5)));
  }

  // Types `text` the way a paste of typed keys does: keys of the layout,
  // with Shift where the character needs it, the rest on a lent key.
  void Type(const QString& text) {
    const int shift = keyboard_.VirtualKeyCode(16).value_or(0);
    ASSERT_NE(shift, 0);
    for (char32_t character : text.toUcs4()) {
      if (const std::optional<CharacterKey> key = keyboard_.FindCharacter(character)) {
        if (key->shift) keyboard_.SendKey(shift, false);
        keyboard_.SendKey(key->key, false);
        keyboard_.SendKey(key->key, true);
        if (key->shift) keyboard_.SendKey(shift, true);
      } else {
        ASSERT_TRUE(keyboard_.TypeUnmappedCharacter(character)) << uint32_t(character);
      }
    }
    keyboard_.Sync();
  }

  // The keycodes the server has down now.
  std::vector<int> KeysDown() {
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keys(
        xcb_query_keymap_reply(other_, xcb_query_keymap(other_), nullptr), &std::free);
    std::vector<int> down;
    for (int keycode = 8; keys && keycode < 256; ++keycode) {
      if (keys->keys[keycode / 8] & (1u << (keycode % 8))) down.push_back(keycode);
    }
    return down;
  }

  X11HotkeyService hotkeys_{display()};
  X11Keyboard keyboard_{hotkeys_};
  X11WindowSystem windows_{display()};
  xcb_connection_t* other_ = nullptr;
};

TEST_F(X11KeyboardTest, FindsCharactersOnTheDefaultLayout) {
  const std::optional<CharacterKey> a = keyboard_.FindCharacter(U'a');
  ASSERT_TRUE(a.has_value());
  EXPECT_FALSE(a->shift);
  EXPECT_EQ(keyboard_.VirtualKeyCode('A'), a->key);
  EXPECT_EQ(keyboard_.FindCharacter(U'A'), (CharacterKey{a->key, true, false, false}));
  EXPECT_EQ(keyboard_.FindCharacter(U'!').value_or(CharacterKey{}).shift, true);
  EXPECT_EQ(keyboard_.FindCharacter(U'1'), (CharacterKey{*keyboard_.VirtualKeyCode('1')}));
  for (char32_t line_end : {U'\n', U'\r'}) {
    EXPECT_EQ(keyboard_.FindCharacter(line_end), (CharacterKey{*keyboard_.VirtualKeyCode(13)}));
  }
  EXPECT_EQ(keyboard_.FindCharacter(U'\t'), (CharacterKey{*keyboard_.VirtualKeyCode(9)}));
  // Not on the US layout, or no character at all.
  for (char32_t missing : {U'é', U'€', U'ж', char32_t{1}, char32_t{0xd800}}) {
    EXPECT_FALSE(keyboard_.FindCharacter(missing).has_value()) << uint32_t(missing);
  }
  EXPECT_TRUE(keyboard_.VirtualKeyCode(16).has_value());
  EXPECT_TRUE(keyboard_.VirtualKeyCode(123).has_value());  // F12
  EXPECT_FALSE(keyboard_.VirtualKeyCode(0x5b).has_value());
}

TEST_F(X11KeyboardTest, TypesIntoTheFocusedWindow) {
  SinkWindow sink("typing");
  Focus(sink);
  const QString text = "Hello, World! #1 (a+b)*c=\"q\" ~`_{|}\\<>?\nÉté € жук\tend";
  Type(text);
  EXPECT_TRUE(sink.WaitForText(text)) << sink.Text().toStdString();
  // The lent keys keep their characters a while (the sink may read its
  // events late), then go back.
  X11KeyMap map;
  ASSERT_TRUE(map.Load(other_));
  EXPECT_FALSE(map.KeycodesOf(0x1000436, 2).empty());  // ж
  EXPECT_TRUE(WaitUntil([&] {
    map.Load(other_);
    return map.KeycodesOf(0xe9, 2).empty() && map.KeycodesOf(0x1000436, 2).empty();
  }));
}

TEST_F(X11KeyboardTest, ReleasesTheModifiersTheUserHolds) {
  SinkWindow sink("modifiers");
  Focus(sink);
  ASSERT_TRUE(Xdotool({"keydown", "Control_L"}));
  ASSERT_TRUE(Xdotool({"keydown", "Shift_R"}));
  const std::vector<int> held = KeysDown();
  // (xdotool presses the left Shift along with the right one.)
  ASSERT_GE(held.size(), 2u) << testing::PrintToString(held);
  keyboard_.ReleaseUserModifiers();
  Type("a");
  EXPECT_TRUE(sink.WaitForText("a")) << sink.Text().toStdString();
  EXPECT_TRUE(KeysDown().empty());
}

TEST_F(X11KeyboardTest, TypesWhileTheUserStillHoldsTheHotkey) {
  // The hotkey press makes this connection grab the whole keyboard until the
  // keys are let go; keys typed before the grab ends would come back here.
  ASSERT_TRUE(hotkeys_.Register(3, kModControl | kModAlt, 'K'));
  SinkWindow sink("hotkey");
  Focus(sink);
  QSignalSpy spy(&hotkeys_, &HotkeyService::hotkeyPressed);
  ASSERT_TRUE(Xdotool({"keydown", "ctrl+alt+k"}));
  ASSERT_TRUE(spy.wait(5000));
  keyboard_.ReleaseUserModifiers();
  // "k" is the key still held: its first press must arrive too.
  Type("ok");
  EXPECT_TRUE(sink.WaitForText("ok")) << sink.Text().toStdString();
  EXPECT_TRUE(KeysDown().empty());
  EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace scrapwell
