// Stored clips pasted and typed into another program's window by their
// hotkeys, in the real program on a private X desktop (Xvfb + openbox).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QThread>

#include "e2e/desktop_session.h"
#include "paste/window_paste.h"
#include "platform/x11/x11_window_system.h"
#include "platform/x11_sink.h"

namespace scrapwell::e2e {
namespace {

using test::SinkWindow;

// Another X client that holds Ctrl+Alt+J for as long as it lives, as a
// desktop's own shortcut would.
class ForeignGrab {
 public:
  explicit ForeignGrab(const QString& display) {
    c_ = xcb_connect(display.toUtf8().constData(), nullptr);
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(
        c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr);
    const int per = mapping->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
    for (int i = 0; i < count && keycode_ == 0; ++i) {
      if (syms[i * per] == 'j') keycode_ = xcb_keycode_t(first + i);
    }
    free(mapping);
    // Under every NumLock (Mod2) and CapsLock state, as a desktop grabs.
    const uint16_t lock_states[] = {0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK,
                                    XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};
    for (const uint16_t locks : lock_states) {
      xcb_generic_error_t* error = xcb_request_check(
          c_,
          xcb_grab_key_checked(c_, 1, root, uint16_t(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | locks),
                               keycode_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
      held_ = held_ && error == nullptr;
      free(error);
    }
  }
  ~ForeignGrab() { xcb_disconnect(c_); }
  bool held() const { return keycode_ != 0 && held_; }

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_keycode_t keycode_ = 0;
  bool held_ = true;
};

class PasteTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Start()) << session_.error().toStdString();
    // The sink window is a client of the same desktop (this test itself
    // runs off screen).
    session_.ShowThisProcessWindowsHere();
    // A first start makes the clip store; the clips are added while the
    // program is not running.
    ASSERT_TRUE(session_.MakeStore()) << "no main window";
  }
  void TearDown() override { StopProgram(); }

  void StartProgram() {
    program_ = session_.StartProgram();
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
  }
  void StopProgram() { DesktopSession::EndProgram(program_.get()); }

  void AddClip(const QString& text, const QString& hotkey, int action) {
    session_.AddTextClip(text, hotkey, action);
  }
  QString Sql(const QString& statements) { return session_.Sql(statements); }
  int ClipCount() {
    return session_
        .Run("sqlite3",
             {"file:" + session_.DatabasePath() + "?immutable=1", "SELECT COUNT(*) FROM CLIPDATA"})
        .trimmed()
        .toInt();
  }
  QString Clipboard() { return session_.Run("xclip", {"-o", "-selection", "clipboard"}); }

  // The sink in front, with the keyboard focus.
  std::unique_ptr<SinkWindow> ShowSink(const QString& title = "Sink - Editor") {
    auto sink = std::make_unique<SinkWindow>(title);
    EXPECT_NE(sink->id(), 0u);
    const QString id = QString::number(sink->id());
    session_.Run("xdotool", {"windowactivate", "--sync", id});
    EXPECT_TRUE(DesktopSession::WaitFor(
        [&] { return session_.Run("xdotool", {"getactivewindow"}).trimmed() == id; }));
    return sink;
  }
  void Keys(const QStringList& arguments) { session_.Run("xdotool", arguments); }

  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
};

TEST_F(PasteTest, AHotkeyPastesItsClipIntoTheWindowInFrontAndStoresNothingNew) {
  AddClip("pasted by its hotkey", "1K", 1);
  StartProgram();
  const int clips = ClipCount();
  auto sink = ShowSink();
  Keys({"key", "ctrl+alt+k"});
  EXPECT_TRUE(sink->WaitForText("pasted by its hotkey")) << sink->Text().toStdString();
  EXPECT_EQ(Clipboard(), "pasted by its hotkey");
  // The program's own clipboard write is no copy of the user's.
  QThread::msleep(1000);
  EXPECT_EQ(ClipCount(), clips);
}

TEST_F(PasteTest, TheTypeActionTypesTheTextExactlyAndLeavesNoKeyStuck) {
  const QString text =
      QString::fromUtf8("Typed: Hello, World! (50% off) \xC3\xA9\xE2\x82\xAC\r\nline 2");
  AddClip(text, "1T", 2);
  StartProgram();
  auto sink = ShowSink();
  // The user still holds the hotkey while the text arrives.
  Keys({"keydown", "ctrl+alt+t"});
  const QString typed = QString(text).replace("\r\n", "\n");
  EXPECT_TRUE(sink->WaitForText(typed)) << sink->Text().toStdString();
  Keys({"keyup", "ctrl+alt+t"});
  Keys({"key", "a"});
  EXPECT_TRUE(sink->WaitForText(typed + "a")) << sink->Text().toStdString();
}

TEST_F(PasteTest, AHotkeyAnotherProgramHoldsIsLeftAndTheOthersWork) {
  AddClip("held elsewhere", "1J", 1);
  AddClip("still works", "1K", 1);
  ForeignGrab grab(session_.display());
  ASSERT_TRUE(grab.held());
  StartProgram();
  auto sink = ShowSink();
  Keys({"key", "ctrl+alt+k"});
  EXPECT_TRUE(sink->WaitForText("still works")) << sink->Text().toStdString();
  EXPECT_EQ(program_->state(), QProcess::Running);
}

TEST_F(PasteTest, TheDialogDrivenByKeysGivesAClipAHotkeyThatThenPastes) {
  AddClip("given a hotkey", "", 0);
  StartProgram();
  const QString main_window = session_.MainWindowId();
  Keys({"windowactivate", "--sync", main_window});
  // The newest clip of the default category is selected at start.
  DesktopSession::WaitFor([&] { return false; }, std::chrono::milliseconds(500));
  Keys({"key", "alt+t", "i"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    return !session_.Run("xdotool", {"search", "--name", "^Properties$"}).trimmed().isEmpty();
  })) << "no properties dialog";
  // Name, then the hot key box, CTRL-ALT (first), the key Q, "paste".
  Keys({"key", "--delay", "100", "Tab", "Tab", "Tab", "Tab", "space", "Tab", "Tab", "q", "Tab",
        "space", "Return"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    return Sql("SELECT HotkeyChars || HotkeyAction FROM CLIPDATA WHERE Name='given a hotkey'") ==
           "1Q1";
  })) << Sql("SELECT HotkeyChars, HotkeyAction FROM CLIPDATA WHERE Name='given a hotkey'")
             .toStdString();
  auto sink = ShowSink();
  Keys({"key", "ctrl+alt+q"});
  EXPECT_TRUE(sink->WaitForText("given a hotkey")) << sink->Text().toStdString();
}

// A rule's paste target is found by its exact title among the desktop's
// windows: not by another case, not by a longer title, not when hidden.
TEST_F(PasteTest, ThePasteTargetIsTheVisibleWindowOfExactlyThatTitle) {
  SinkWindow lower("report - editor");
  SinkWindow longer("Report - Editor 2");
  SinkWindow hidden("Report - Editor");
  SinkWindow target("Report - Editor");
  X11WindowSystem windows(session_.display());
  ASSERT_TRUE(windows.connected());
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return windows.IsVisible(target.id()); }));
  session_.Run("xdotool", {"windowunmap", "--sync", QString::number(hidden.id())});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !windows.IsVisible(hidden.id()); }));
  EXPECT_EQ(HandleFromTitle(windows, "Report - Editor"), target.id());
  EXPECT_EQ(HandleFromTitle(windows, "Report - Editor 3"), 0u);
}

}  // namespace
}  // namespace scrapwell::e2e
