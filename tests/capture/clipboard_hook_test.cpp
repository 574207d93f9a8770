#include "capture/clipboard_hook.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <memory>

#include "capture/capture_fixture.h"

namespace scrapwell {
namespace {

class ClipboardHookTest : public CaptureFixture {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    main_window_ = windows_.Add({0, "Scrapwell", "", "", 0, true});
    timer_.setInterval(500);
  }

  NotificationMode StartHook(bool listener_available) {
    monitor_.set_listener_available(listener_available);
    ClipboardHook::Services services{monitor_, windows_, state_, timer_};
    services.main_window = [this] { return main_window_; };
    services.browser_visible = [this] { return browser_visible_; };
    services.capture = [this](const CaptureRequest& request) {
      CaptureServices capture = Services();
      capture.pass_on = [this] { hook_->PassOn(); };
      if (CaptureClip(capture, request).stored) ++stored_;
    };
    services.process_events = [this] {
      if (during_capture_) during_capture_();
    };
    services.after_capture = [this] { ++after_capture_calls_; };
    hook_ = std::make_unique<ClipboardHook>(std::move(services));
    return hook_->Start();
  }

  void Copy(const QString& text) { clipboard_.Put({ClipboardContent{text}}); }

  QStringList StoredNames() {
    QStringList names;
    SqlQuery query = store().Query("SELECT NAME FROM CLIPDATA ORDER BY ROWID");
    while (query.Next()) names.append(query.Text(0));
    return names;
  }

  QTimer timer_;
  WindowId main_window_ = 0;
  bool browser_visible_ = false;
  int stored_ = 0;
  // The window shows the clip anew after each captured change.
  int after_capture_calls_ = 0;
  std::function<void()> during_capture_;
  std::unique_ptr<ClipboardHook> hook_;
};

TEST_F(ClipboardHookTest, ListenerModeCapturesEachChangeAndRestartsTheTimer) {
  ASSERT_EQ(StartHook(true), NotificationMode::kListener);
  Copy("first");
  Copy("second");
  EXPECT_EQ(StoredNames(), QStringList({"first", "second"}));
  EXPECT_EQ(state_.copy_counter, 2);
  EXPECT_TRUE(timer_.isActive());
  EXPECT_EQ(after_capture_calls_, 2);
}

TEST_F(ClipboardHookTest, CaptureOffStillCountsAndForwards) {
  const WindowId viewer = monitor_.AddForeignViewer();
  ASSERT_EQ(StartHook(false), NotificationMode::kChain);
  const int before = monitor_.DrawClipboardCount(viewer);
  state_.capture_on = false;
  Copy("not kept");
  EXPECT_EQ(ClipCount(), 0);
  EXPECT_EQ(state_.copy_counter, 1);
  EXPECT_EQ(monitor_.DrawClipboardCount(viewer), before + 1);

  // Captured changes are forwarded once, by the capture itself.
  state_.capture_on = true;
  Copy("kept");
  EXPECT_EQ(StoredNames(), QStringList({"kept"}));
  EXPECT_EQ(monitor_.DrawClipboardCount(viewer), before + 2);
  EXPECT_EQ(monitor_.lost_messages(), 0);
}

TEST_F(ClipboardHookTest, TheSelfWriteFlagAbsorbsExactlyOneChange) {
  StartHook(true);
  state_.self_write = true;
  clipboard_.Write(ClipboardContent{QString("pasted by us")});
  EXPECT_FALSE(state_.self_write);
  Copy("copied by another program");
  EXPECT_EQ(StoredNames(), QStringList({"copied by another program"}));
  EXPECT_EQ(state_.copy_counter, 2);
}

TEST_F(ClipboardHookTest, AnUpdateWithTheRecordedSequenceNumberIsIgnored) {
  StartHook(true);
  Copy("once");
  state_.self_write = true;
  timer_.stop();
  monitor_.RepeatUpdate();
  EXPECT_EQ(state_.copy_counter, 1);
  EXPECT_FALSE(state_.self_write);
  EXPECT_FALSE(timer_.isActive());
  EXPECT_EQ(ClipCount(), 1);
}

TEST_F(ClipboardHookTest, CopiesInsideTheMainWindowAreCapturedOnlyFromItsBrowserOrAScreenCapture) {
  StartHook(true);
  windows_.set_foreground(main_window_);
  Copy("edited in the viewer");
  EXPECT_EQ(ClipCount(), 0);
  browser_visible_ = true;
  Copy("from the browser tab");
  browser_visible_ = false;
  state_.screen_capture = true;
  FakeClipboard::Copy screen;
  screen.content.bitmap = Bitmap(8, 8);
  clipboard_.Put(screen);
  EXPECT_FALSE(state_.screen_capture);
  EXPECT_EQ(StoredNames(), QStringList({"from the browser tab", "Image 8 x 8"}));
  EXPECT_EQ(state_.copy_counter, 3);
}

// A change reaches the hook a while after it was made (the content is
// fetched first); the user switches windows meanwhile. Where the monitor
// recorded the window in front as the change happened, that window counts.
TEST_F(ClipboardHookTest, TheWindowInFrontWhenTheChangeWasMadeIsWhereItCameFrom) {
  monitor_.RecordOriginsFrom(&windows_);
  StartHook(true);
  const WindowId terminal = windows_.Add({0, "build - Terminal"});
  during_capture_ = [&] {
    if (StoredNames().size() != 1) return;
    // Copied in the editor, then straight to this program's window...
    Copy("copied, then switched to this program");
    windows_.set_foreground(main_window_);
    // ...or copied in the terminal, whose title changes before the change
    // is handled.
    windows_.set_foreground(terminal);
    Copy("copied, then the title changed");
    windows_.SetText(terminal, "other tab - Terminal");
    windows_.set_foreground(main_window_);
  };
  Copy("first");
  EXPECT_EQ(StoredNames(), QStringList({"first", "copied, then switched to this program",
                                        "copied, then the title changed"}));
  SqlQuery query = store().Query("SELECT WINDOW FROM CLIPDATA ORDER BY ROWID");
  QStringList windows;
  while (query.Next()) windows.append(query.Text(0));
  EXPECT_EQ(windows, QStringList({"notes.txt - Editor", "notes.txt - Editor", "build - Terminal"}));

  // A copy made in this program's window is still not captured.
  during_capture_ = nullptr;
  Copy("edited in the viewer");
  EXPECT_EQ(StoredNames().size(), 3);
}

TEST_F(ClipboardHookTest, ChainIsKeptWholeWhenViewersLeaveAndTheProgramRejoinsAtTheHead) {
  const WindowId older = monitor_.AddForeignViewer();
  const WindowId newer = monitor_.AddForeignViewer();
  // What the clipboard held before the start is not captured.
  Copy("held at start");
  ASSERT_EQ(StartHook(false), NotificationMode::kChain);
  EXPECT_EQ(ClipCount(), 0);
  EXPECT_EQ(monitor_.Chain(),
            QList<WindowId>({FakeClipboardMonitor::kApplicationWindow, newer, older}));
  Copy("text");
  ASSERT_EQ(ClipCount(), 1);

  // The next viewer leaves: its successor follows the program, which rejoins
  // at the head; the change that rejoining reports is the same text.
  monitor_.RemoveForeignViewer(newer);
  EXPECT_EQ(hook_->next_viewer(), older);
  EXPECT_EQ(monitor_.Chain(), QList<WindowId>({FakeClipboardMonitor::kApplicationWindow, older}));
  EXPECT_EQ(state_.copy_counter, 2);
  EXPECT_EQ(ClipCount(), 1);

  // A viewer further down leaves: the news is passed on down the chain.
  const WindowId third = monitor_.AddForeignViewer();
  hook_->Reconnect();
  EXPECT_EQ(monitor_.Chain(),
            QList<WindowId>({FakeClipboardMonitor::kApplicationWindow, third, older}));
  monitor_.RemoveForeignViewer(older);
  EXPECT_EQ(monitor_.Chain(), QList<WindowId>({FakeClipboardMonitor::kApplicationWindow, third}));

  hook_->Stop();
  EXPECT_FALSE(monitor_.in_chain());
  EXPECT_EQ(monitor_.Chain(), QList<WindowId>({third}));
  EXPECT_EQ(monitor_.lost_messages(), 0);
}

TEST_F(ClipboardHookTest, ReconnectDoesNothingInListenerMode) {
  StartHook(true);
  hook_->Reconnect();
  EXPECT_FALSE(monitor_.in_chain());
  EXPECT_EQ(state_.copy_counter, 0);
}

TEST_F(ClipboardHookTest, CopiesMadeDuringACaptureAreEachCapturedInOrder) {
  StartHook(true);
  int next = 1;
  // Every capture lets waiting events run; another program copies again then.
  during_capture_ = [&] {
    if (next < 50) Copy(QString("burst %1").arg(++next));
  };
  Copy("burst 1");
  QStringList expected;
  for (int i = 1; i <= 50; ++i) expected.append(QString("burst %1").arg(i));
  EXPECT_EQ(StoredNames(), expected);
  EXPECT_EQ(state_.copy_counter, 50);
}

TEST_F(ClipboardHookTest, CaptureSwitchIsStored) {
  SetCaptureSwitch(state_, store(), false);
  EXPECT_FALSE(state_.capture_on);
  EXPECT_EQ(store().GetSetting("CaptureOff"), "1");
  SetCaptureSwitch(state_, store(), true);
  EXPECT_EQ(store().GetSetting("CaptureOff"), "0");
}

}  // namespace
}  // namespace scrapwell
