// The tray icon, the window's hiding and closing, the picker and FlashPaste
// in the real program on a private X desktop (Xvfb + openbox, `trayer` as
// the tray and sink_window as the program the user types in).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QRect>
#include <QThread>

#include "e2e/desktop_session.h"
#include "platform/x11_sink.h"

namespace scrapwell::e2e {
namespace {

using test::SinkWindow;
using namespace std::chrono_literals;

constexpr uint32_t kIconicState = 3;

class TrayPickerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Start()) << session_.error().toStdString();
    session_.ShowThisProcessWindowsHere();
    // A first start makes the clip store; settings and clips are written
    // while the program is not running.
    ASSERT_TRUE(session_.MakeStore()) << "no main window";
  }
  void TearDown() override { StopProgram(); }

  void StartTray() {
    tray_ = session_.StartClient("trayer", {"--edge", "bottom", "--align", "right", "--widthtype",
                                            "request", "--height", "24", "--SetDockType", "true"});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return TrayRuns(); })) << "trayer did not come up";
  }
  // A tray host owns the system tray selection of the screen.
  bool TrayRuns() {
    xcb_connection_t* c = xcb_connect(session_.display().toUtf8().constData(), nullptr);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 19, "_NET_SYSTEM_TRAY_S0"), nullptr);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool runs = owner && owner->owner != XCB_NONE;
    free(owner);
    free(atom);
    xcb_disconnect(c);
    return runs;
  }
  void StartProgram(bool wait_for_window = true) {
    program_ = session_.StartProgram();
    if (!wait_for_window) return;
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
  }
  void StopProgram() { DesktopSession::EndProgram(program_.get()); }

  void SetSetting(const QString& name, const QString& value) { session_.SetSetting(name, value); }
  void AddClip(const QString& text) { session_.AddTextClip(text); }
  int ClipCount() {
    return session_
        .Run("sqlite3",
             {"file:" + session_.DatabasePath() + "?immutable=1", "SELECT COUNT(*) FROM CLIPDATA"})
        .toInt();
  }
  void Keys(const QStringList& arguments) { session_.Run("xdotool", arguments); }
  QString ActiveWindow() { return session_.Run("xdotool", {"getactivewindow"}); }

  // The program's windows that are mapped: its icon in the tray, its main
  // window and any popup.
  QStringList ProgramWindowsShown() {
    return session_.Run("xdotool", {"search", "--onlyvisible", "--classname", "^scrapwell$"})
        .split('\n', Qt::SkipEmptyParts);
  }
  // The tray icon: the program's small shown window.
  QString TrayIconWindow() {
    for (const QString& id : ProgramWindowsShown()) {
      if (session_.WindowGeometry(id).width() < DesktopSession::kTrayIconLimit) return id;
    }
    return QString();
  }
  QString PickerWindow() {
    return session_.Run("xdotool", {"search", "--onlyvisible", "--name", "^PastePicker$"});
  }

  std::unique_ptr<SinkWindow> ShowSink() {
    auto sink = std::make_unique<SinkWindow>("Sink - Editor");
    EXPECT_NE(sink->id(), 0u);
    const QString id = QString::number(sink->id());
    Keys({"windowactivate", "--sync", id});
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return ActiveWindow() == id; }));
    return sink;
  }

  // ICCCM WM_STATE of a client window: 1 normal, 3 iconic; 0 without one.
  uint32_t WindowState(const QString& id) {
    xcb_connection_t* c = xcb_connect(session_.display().toUtf8().constData(), nullptr);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, 8, "WM_STATE"), nullptr);
    uint32_t state = 0;
    if (atom && atom->atom != XCB_NONE) {
      xcb_get_property_reply_t* reply = xcb_get_property_reply(
          c, xcb_get_property(c, 0, id.toUInt(), atom->atom, atom->atom, 0, 2), nullptr);
      if (reply && xcb_get_property_value_length(reply) >= 4) {
        state = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
      }
      free(reply);
    }
    free(atom);
    xcb_disconnect(c);
    return state;
  }

  DesktopSession session_;
  std::unique_ptr<QProcess> tray_;
  std::unique_ptr<QProcess> program_;
};

TEST_F(TrayPickerTest, StartingInTheTrayMapsNothingUntilTheIconIsClicked) {
  SetSetting("StartMin", "1");
  StartTray();
  StartProgram(/*wait_for_window=*/false);
  // The icon is clicked once the tray has given it its size: a window
  // just docked can still be a pixel wide, and the click would miss it.
  QString icon;
  QRect icon_rect;
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    icon = TrayIconWindow();
    icon_rect = icon.isEmpty() ? QRect() : session_.WindowGeometry(icon);
    return icon_rect.width() >= 8 && icon_rect.height() >= 8;
  })) << "no icon in the tray";
  QThread::msleep(500);
  EXPECT_TRUE(session_.MainWindowId().isEmpty()) << "the main window was shown";

  Keys({"mousemove", "--window", icon, QString::number(icon_rect.width() / 2),
        QString::number(icon_rect.height() / 2), "click", "1"});
  QString main_window;
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    return !(main_window = session_.MainWindowId()).isEmpty();
  })) << "a click on the icon showed nothing";
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return ActiveWindow() == main_window; }))
      << "the window was shown but not made active";
}

TEST_F(TrayPickerTest, TheCloseButtonHidesToTheTrayAndTheProgramGoesOnCapturing) {
  StartTray();
  StartProgram();
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !TrayIconWindow().isEmpty(); }));
  const QString main_window = session_.MainWindowId();
  Keys({"windowactivate", "--sync", main_window});
  Keys({"key", "alt+F4"});  // openbox closes the active window by this
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return session_.MainWindowId().isEmpty(); }))
      << "the window stayed";
  EXPECT_EQ(program_->state(), QProcess::Running);

  // Another program's copy is still stored.
  auto sink = ShowSink();
  const int clips = ClipCount();
  session_.Run("sh", {"-c", "printf 'copied while hidden' | xclip -selection clipboard"});
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return ClipCount() == clips + 1; }));
}

TEST_F(TrayPickerTest, WithCloseButtonOffTheCloseButtonEndsTheProgram) {
  SetSetting("CloseButton", "0");
  StartTray();
  StartProgram();
  Keys({"windowactivate", "--sync", session_.MainWindowId()});
  Keys({"key", "alt+F4"});
  ASSERT_TRUE(program_->waitForFinished(10000));
  EXPECT_EQ(program_->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_->exitCode(), 0);
}

TEST_F(TrayPickerTest, WithoutATrayTheCloseButtonLeavesTheWindowMinimised) {
  StartProgram();
  const QString main_window = session_.MainWindowId();
  Keys({"windowactivate", "--sync", main_window});
  Keys({"key", "alt+F4"});
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return WindowState(main_window) == kIconicState; }))
      << "state " << WindowState(main_window);
  EXPECT_EQ(program_->state(), QProcess::Running);
}

TEST_F(TrayPickerTest, ThePickerPastesTheClipChosenAndEscPastesNothing) {
  SetSetting("PastePicker", "1");
  SetSetting("PPickerHK", "Ctrl+V");
  AddClip("older clip");
  AddClip("newest clip");
  StartTray();
  StartProgram();
  auto sink = ShowSink();

  Keys({"key", "ctrl+v"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !PickerWindow().isEmpty(); })) << "no picker";
  Keys({"key", "Down", "Return"});
  EXPECT_TRUE(sink->WaitForText("older clip")) << sink->Text().toStdString();
  EXPECT_TRUE(PickerWindow().isEmpty());

  // The hotkey works again, and Esc closes the popup with nothing pasted.
  Keys({"key", "ctrl+v"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !PickerWindow().isEmpty(); })) << "no picker";
  Keys({"key", "Escape"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return PickerWindow().isEmpty(); }));
  QThread::msleep(300);
  EXPECT_EQ(sink->Text(), "older clip");

  Keys({"key", "ctrl+v"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !PickerWindow().isEmpty(); })) << "no picker";
  Keys({"key", "Return"});
  EXPECT_TRUE(sink->WaitForText("older clipnewest clip")) << sink->Text().toStdString();
}

// A Qt program with accessibility on tells where its caret is over the
// accessibility bus, which the session bus starts when asked.
TEST_F(TrayPickerTest, ThePickerOpensBelowTheCaretOfAProgramThatTellsWhereItIs) {
  ASSERT_FALSE(session_.StartSessionBus().isEmpty()) << "no session bus";
  SetSetting("PastePicker", "1");
  SetSetting("PPickerHK", "Ctrl+Shift+V");
  AddClip("a clip");
  StartProgram();
  QProcessEnvironment accessible = session_.Environment();
  accessible.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  SinkWindow sink("Sink - Editor", accessible, {"--rich-text"});
  const QString sink_id = QString::number(sink.id());
  Keys({"windowactivate", "--sync", sink_id});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return ActiveWindow() == sink_id; }));
  Keys({"type", "--delay", "20", "typed before the picker"});
  ASSERT_TRUE(sink.WaitForText("typed before the picker"));
  // The pointer far from the sink, so the popup could not have gone there.
  Keys({"mousemove", "0", "0"});

  Keys({"key", "ctrl+shift+v"});
  QString picker;
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !(picker = PickerWindow()).isEmpty(); }));
  const QRect popup = session_.WindowGeometry(picker);
  const QRect field = session_.WindowGeometry(sink_id);
  Keys({"key", "Escape"});
  // Right of the field's left edge by the text typed, by its first line
  // (the pointer and the window's corner are elsewhere).
  EXPECT_GT(popup.left(), field.left() + 60) << popup.left() << " in " << field.left();
  EXPECT_LT(popup.left(), field.right());
  EXPECT_LT(std::abs(popup.top() - field.top()), 80) << popup.top() << " in " << field.top();
}

TEST_F(TrayPickerTest, WithFlashPasteTheNextClipHotkeyPastesClipAfterClipIntoTheLastWindow) {
  SetSetting("FlashPaste", "1");
  AddClip("three");
  AddClip("two");
  AddClip("one");
  StartProgram();
  auto sink = ShowSink();
  // The program looks at the window in front twice a second.
  QThread::msleep(1200);
  for (const char* expected : {"one", "onetwo", "onetwothree"}) {
    Keys({"key", "alt+Down"});
    EXPECT_TRUE(sink->WaitForText(expected)) << sink->Text().toStdString();
  }
}

}  // namespace
}  // namespace scrapwell::e2e
