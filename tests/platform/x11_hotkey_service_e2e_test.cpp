// System-wide hotkeys against a real X server: keys pressed by another
// client (xdotool), combinations held by another client, and keyboard
// mapping changes.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QSignalSpy>
#include <cstdlib>
#include <memory>

#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11_desktop.h"
#include "platform/x11_sink.h"

namespace scrapwell {
namespace {

using test::WaitUntil;

constexpr uint16_t kMod2 = XCB_MOD_MASK_2;  // Num Lock on the default layout
constexpr uint16_t kLock = XCB_MOD_MASK_LOCK;

bool Xdotool(const QStringList& arguments) {
  return QProcess::execute("xdotool", arguments) == 0;
}

// Lets events that might still come arrive, so that a count can be checked.
void Settle() {
  WaitUntil([] { return false; }, 200);
}

class X11HotkeyServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(test::Desktop(), nullptr) << "no X display";
    ASSERT_TRUE(hotkeys_.connected());
    other_ = xcb_connect(test::Desktop()->display().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other_));
    root_ = xcb_setup_roots_iterator(xcb_get_setup(other_)).data->root;
    ASSERT_TRUE(other_map_.Load(other_));
  }
  void TearDown() override { xcb_disconnect(other_); }

  // The one keycode of a letter on the default layout.
  uint8_t Keycode(char letter) const {
    const std::vector<uint8_t> keycodes = other_map_.KeycodesOf(letter, 2);
    return keycodes.empty() ? 0 : keycodes.front();
  }
  // Another program's grab of `keycode` under exactly `modifiers`; false when
  // the server refuses it because someone else holds it.
  bool OtherGrabs(uint8_t keycode, uint16_t modifiers) {
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(other_, xcb_grab_key_checked(other_, 0, root_, modifiers, keycode,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
        &std::free);
    return error == nullptr;
  }
  void OtherUngrabs(uint8_t keycode, uint16_t modifiers) {
    xcb_ungrab_key(other_, keycode, root_, modifiers);
    std::free(xcb_get_input_focus_reply(other_, xcb_get_input_focus(other_), nullptr));
  }
  uint16_t PointerState() {
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(other_, xcb_query_pointer(other_, root_), nullptr), &std::free);
    return reply ? reply->mask : 0;
  }

  X11HotkeyService hotkeys_{test::Desktop() ? test::Desktop()->display() : QString()};
  xcb_connection_t* other_ = nullptr;
  xcb_window_t root_ = 0;
  X11KeyMap other_map_;
};

TEST_F(X11HotkeyServiceTest, PressFiresOnceUnderEveryLockState) {
  ASSERT_TRUE(hotkeys_.Register(7, kModControl | kModAlt, 'K'));
  QSignalSpy spy(&hotkeys_, &HotkeyService::hotkeyPressed);
  struct Case {
    const char* name;
    QStringList locks;
    uint16_t state;
  };
  for (const Case& c : {Case{"no lock", {}, 0}, Case{"Num Lock", {"Num_Lock"}, kMod2},
                        Case{"Caps Lock", {"Caps_Lock"}, XCB_MOD_MASK_LOCK},
                        Case{"both", {"Num_Lock", "Caps_Lock"}, kMod2 | XCB_MOD_MASK_LOCK}}) {
    SCOPED_TRACE(c.name);
    for (const QString& lock : c.locks) ASSERT_TRUE(Xdotool({"key", lock}));
    ASSERT_EQ(PointerState() & (kMod2 | XCB_MOD_MASK_LOCK), c.state);
    spy.clear();
    ASSERT_TRUE(Xdotool({"keydown", "ctrl+alt+k"}));
    ASSERT_TRUE(spy.wait(5000));
    ASSERT_TRUE(Xdotool({"keyup", "ctrl+alt+k"}));
    Settle();
    EXPECT_EQ(spy.count(), 1) << "the release must not fire";
    EXPECT_EQ(spy.value(0).value(0).toInt(), 7);
    for (const QString& lock : c.locks) ASSERT_TRUE(Xdotool({"key", lock}));
  }
  // Another modifier on top is another combination.
  spy.clear();
  ASSERT_TRUE(Xdotool({"key", "ctrl+alt+shift+k"}));
  Settle();
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(X11HotkeyServiceTest, CombinationHeldByAnotherProgramIsRefusedWholly) {
  // The other program holds only the Num Lock form: the registration fails,
  // and the forms that were grabbed before the refusal are let go again.
  const uint8_t j = Keycode('j');
  const uint16_t ctrl_shift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
  ASSERT_TRUE(OtherGrabs(j, ctrl_shift | kMod2));
  EXPECT_FALSE(hotkeys_.Register(1, kModControl | kModShift, 'J'));
  EXPECT_TRUE(OtherGrabs(j, ctrl_shift)) << "a refused registration left a grab behind";
  EXPECT_TRUE(OtherGrabs(j, ctrl_shift | XCB_MOD_MASK_LOCK));

  // Other combinations still register and fire.
  QSignalSpy spy(&hotkeys_, &HotkeyService::hotkeyPressed);
  ASSERT_TRUE(hotkeys_.Register(2, kModControl | kModAlt, 'L'));
  ASSERT_TRUE(Xdotool({"key", "ctrl+alt+l"}));
  ASSERT_TRUE(spy.wait(5000));
  EXPECT_EQ(spy.value(0).value(0).toInt(), 2);

  // Once the other program lets go, the combination is ours to take.
  for (uint16_t locks : {uint16_t{0}, kLock, kMod2}) OtherUngrabs(j, ctrl_shift | locks);
  EXPECT_TRUE(hotkeys_.Register(1, kModControl | kModShift, 'J'));
}

TEST_F(X11HotkeyServiceTest, RegistrationRules) {
  ASSERT_TRUE(hotkeys_.Register(1, kModControl | kModAlt, 'V'));
  EXPECT_FALSE(hotkeys_.Register(2, kModControl | kModAlt, 'V')) << "combination held under id 1";
  EXPECT_FALSE(hotkeys_.Register(1, kModControl | kModAlt, 'W')) << "id 1 already in use";
  EXPECT_FALSE(hotkeys_.Register(3, kModControl, 16)) << "Shift alone is no key";
  EXPECT_FALSE(hotkeys_.Register(3, kModControl, 0x5b)) << "not a key this service knows";
  for (int key : {123, 46, 36, 8, int{'7'}}) {  // F12, Delete, Home, Backspace, 7
    EXPECT_TRUE(hotkeys_.Register(100 + key, kModControl | kModShift | kModAlt, key)) << key;
  }
  hotkeys_.Unregister(99);  // not registered: nothing happens

  // Unregister frees every lock form of the combination for other programs.
  const uint8_t v = Keycode('v');
  const uint16_t ctrl_alt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
  EXPECT_FALSE(OtherGrabs(v, ctrl_alt | kMod2));
  hotkeys_.Unregister(1);
  for (uint16_t locks : {uint16_t{0}, kLock, kMod2, uint16_t(kMod2 | kLock)}) {
    EXPECT_TRUE(OtherGrabs(v, ctrl_alt | locks)) << locks;
    OtherUngrabs(v, ctrl_alt | locks);
  }
  EXPECT_TRUE(hotkeys_.Register(2, kModControl | kModAlt, 'V'));
}

// Many at once (the clips' hotkeys) answer as one by one would: a
// combination another program holds, an id or a combination met twice are
// refused; the rest fire.
TEST_F(X11HotkeyServiceTest, RegisteringManyAtOnceAnswersEachAsAlone) {
  const uint8_t j = Keycode('j');
  const uint16_t ctrl_shift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
  ASSERT_TRUE(OtherGrabs(j, ctrl_shift | kMod2));
  ASSERT_TRUE(hotkeys_.Register(9, kModAlt, 'Q'));
  const QList<bool> answers = hotkeys_.RegisterAll({{1, kModControl | kModShift, 'J'},
                                                    {2, kModControl | kModAlt, 'L'},
                                                    {3, kModControl | kModAlt, 'L'},
                                                    {2, kModControl | kModAlt, 'M'},
                                                    {4, kModAlt, 'Q'},
                                                    {5, kModShift | kModAlt, 123}});
  EXPECT_EQ(answers, QList<bool>({false, true, false, false, false, true}));
  EXPECT_TRUE(OtherGrabs(j, ctrl_shift)) << "a refused registration left a grab behind";
  QSignalSpy spy(&hotkeys_, &HotkeyService::hotkeyPressed);
  ASSERT_TRUE(Xdotool({"key", "ctrl+alt+l", "shift+alt+F12"}));
  ASSERT_TRUE(spy.wait(5000));
  if (spy.size() < 2) {
    ASSERT_TRUE(spy.wait(5000));
  }
  EXPECT_EQ(spy.value(0).value(0).toInt(), 2);
  EXPECT_EQ(spy.value(1).value(0).toInt(), 5);
}

TEST_F(X11HotkeyServiceTest, FollowsTheKeyToItsNewKeycode) {
  ASSERT_TRUE(hotkeys_.Register(5, kModControl | kModAlt, 'K'));
  const uint8_t old_keycode = Keycode('k');
  ASSERT_FALSE(other_map_.SpareKeycodes().empty());
  const uint8_t new_keycode = other_map_.SpareKeycodes().front();
  const uint8_t per = static_cast<uint8_t>(other_map_.keysyms_per_keycode());
  std::vector<xcb_keysym_t> old_row(per);
  for (int column = 0; column < per; ++column) {
    old_row[column] = other_map_.KeysymAt(old_keycode, column);
  }
  const std::vector<xcb_keysym_t> empty(per, 0);
  auto remap = [&](uint8_t keycode, const std::vector<xcb_keysym_t>& row) {
    xcb_change_keyboard_mapping(other_, 1, keycode, per, row.data());
    std::free(xcb_get_input_focus_reply(other_, xcb_get_input_focus(other_), nullptr));
  };
  remap(new_keycode, old_row);
  remap(old_keycode, empty);
  struct Restore {
    std::function<void()> undo;
    ~Restore() { undo(); }
  } restore{[&] {
    remap(old_keycode, old_row);
    remap(new_keycode, empty);
  }};

  ASSERT_TRUE(WaitUntil([&] {
    return hotkeys_.key_map().KeycodesOf('k', 2) == std::vector<uint8_t>{new_keycode};
  }));
  QSignalSpy spy(&hotkeys_, &HotkeyService::hotkeyPressed);
  ASSERT_TRUE(Xdotool({"key", "ctrl+alt+k"}));
  ASSERT_TRUE(spy.wait(5000));
  EXPECT_EQ(spy.value(0).value(0).toInt(), 5);
  // The old keycode is no longer held.
  EXPECT_TRUE(OtherGrabs(old_keycode, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
  OtherUngrabs(old_keycode, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
}

}  // namespace
}  // namespace scrapwell
