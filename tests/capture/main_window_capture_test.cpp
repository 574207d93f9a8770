// Capture as the main window runs it: started with the window, its menu
// commands, and new clips on top of the list of the category on screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "capture/clipboard_capture.h"
#include "clips/clip_session.h"
#include "mainwindow/browser/web_browser_tab.h"
#include "mainwindow/common/category_tree_widget.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clipboard_monitor.h"
#include "platform/fake/fake_foreground_watcher.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_web_view.h"
#include "platform/fake/fake_window_system.h"
#include "richtext/edit_cache.h"
#include "richtext/text_payload.h"
#include "store/category_statements.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "support/actions.h"
#include "support/capturing_main_window.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class MainWindowCaptureTest : public TempFolderTest {
 protected:
  void Start(bool listener_available) {
    monitor_.set_listener_available(listener_available);
    windows_.set_foreground(windows_.Add({0, "notes.txt - Editor"}));
    app_.Start(folder(), make_web_view_);
  }
  void Copy(const QString& text) { clipboard_.Put({ClipboardContent{text}}); }
  QStringList ListedNames() {
    QStringList names;
    for (const ClipRow& row : window_.clip_list().model().rows()) names.append(row.name);
    return names;
  }

  CapturingMainWindow app_;
  FakeClipboardMonitor& monitor_ = app_.monitor;
  FakeClipboard& clipboard_ = app_.clipboard;
  FakeWindowSystem& windows_ = app_.windows;
  CapturePlatform& platform_ = app_.platform;
  ClipSession& session_ = app_.session;
  TfrmMain& window_ = app_.window;
  // The main window's web views; none unless a test gives it some.
  WebViewFactory make_web_view_;
};

// Where the window system tells when the window in front changes, the
// window's timer ticks after such a change (and while copies wait for a
// lock) and otherwise never wakes the program.
TEST_F(MainWindowCaptureTest, TheTimerSleepsUntilTheWindowInFrontChangesOrCopiesWait) {
  FakeForegroundWatcher watcher;
  platform_.foreground = &watcher;
  Start(true);
  QTimer& timer = *window_.Timer1;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 2000)) << "the timer polls";
  QTest::qWait(600);
  EXPECT_FALSE(timer.isActive());

  watcher.Fire();
  EXPECT_TRUE(timer.isActive());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 2000));

  // Another program locks the store: the copy waits, and the timer looks
  // twice a second until it can be stored.
  ClipStore other_program(window_.store()->file_path());
  other_program.ExecSQL("BEGIN EXCLUSIVE;");
  Copy("made while locked");
  QTest::qWait(1200);
  EXPECT_TRUE(timer.isActive());
  EXPECT_FALSE(ListedNames().contains("made while locked"));
  other_program.ExecSQL("COMMIT;");
  EXPECT_TRUE(QTest::qWaitFor([&] { return ListedNames().contains("made while locked"); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 2000));
}

TEST_F(MainWindowCaptureTest, NewClipsOfTheShownCategoryGoOnTopOfTheList) {
  Start(true);
  EXPECT_FALSE(ActionNamed(window_, "ReconnecttoClipboardChain1")->isVisible());
  const QStringList before = ListedNames();
  Copy("first copy");
  Copy("second copy");
  EXPECT_EQ(ListedNames(), QStringList({"second copy", "first copy"}) + before);
  EXPECT_EQ(window_.SelectedClipId(), window_.clip_list().model().Row(0).id);
  EXPECT_EQ(window_.capture_state().copy_counter, 2);
  EXPECT_TRUE(window_.Timer1->isActive());

  // A clip of a category that is not on screen leaves the list alone.
  const qint64 other = CreateCategory(*window_.store(), 0, "Other");
  auto* item = new QTreeWidgetItem(window_.etCategories->topLevelItem(0), {"Other"});
  item->setData(0, kCategoryIdRole, other);
  window_.etCategories->setCurrentItem(item);
  Copy("third copy");
  EXPECT_TRUE(ListedNames().isEmpty());
}

// Out of sight, a copy goes on top of the list and is selected, but the
// viewer keeps the clip it shows (and its edits) until the window is back.
TEST_F(MainWindowCaptureTest, ACopyMadeOutOfSightIsShownWhenTheWindowComesBack) {
  struct Case {
    const char* name;
    std::function<void(TfrmMain&)> leave;
    std::function<void(TfrmMain&)> come_back;
  };
  const Case cases[] = {
      {"hidden to the tray", [](TfrmMain& w) { w.hide(); }, [](TfrmMain& w) { w.show(); }},
      {"minimised", [](TfrmMain& w) { w.showMinimized(); }, [](TfrmMain& w) { w.showNormal(); }},
  };
  Start(true);
  window_.show();
  ClipViewer& viewer = window_.viewer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Copy(QString("seen before ") + c.name);
    const qint64 seen = viewer.shown_clip_id();
    ASSERT_EQ(window_.clip_list().model().Row(0).id, seen);
    viewer.EditView->moveCursor(QTextCursor::Start);
    viewer.EditView->insertPlainText("Edited: ");

    c.leave(window_);
    Copy(QString("made out of sight ") + c.name);
    const qint64 made = window_.clip_list().model().Row(0).id;
    EXPECT_NE(made, seen);
    EXPECT_EQ(window_.SelectedClipId(), made);
    EXPECT_EQ(viewer.shown_clip_id(), seen);
    EXPECT_TRUE(viewer.EditView->toPlainText().startsWith("Edited: "));

    c.come_back(window_);
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.shown_clip_id() == made; }, 2000));
    EXPECT_EQ(viewer.EditView->toPlainText(), QString("made out of sight ") + c.name);
    // The edits went to the clip they were made on.
    EXPECT_TRUE(PayloadPlainText(window_.store()->LoadClipPayload(seen)).startsWith("Edited: "));
  }
}

// A new copy is shown from the buffer it was made in; what the editor holds
// is what reading the stored clip back gives. A copy stored later, after
// waiting for a lock, is read from the store: the buffer holds a newer copy
// by then.
TEST_F(MainWindowCaptureTest, ANewCopyIsShownAsItsStoredPayloadReadsBack) {
  Start(true);
  ClipViewer& viewer = window_.viewer();
  // The live spelling check marks the blocks it has checked in their user
  // state, which the HTML export writes out; when it ran is no part of what is shown.
  const auto shown_html = [&] {
    return viewer.EditView->document()
        ->toHtml()
        .remove(QRegularExpression(" -qt-user-state:\\d+;"))
        .toStdString();
  };
  for (const QString& text : {QString("one line"), QString("two\nlines\n\n and a tab\t.")}) {
    Copy(text);
    const qint64 captured = viewer.shown_clip_id();
    ASSERT_EQ(window_.clip_list().model().Row(0).id, captured);
    const std::string from_capture = shown_html();
    viewer.ShowClip(0);
    viewer.ShowClip(captured);
    EXPECT_EQ(from_capture, shown_html()) << text.toStdString();
    EXPECT_FALSE(viewer.EditView->document()->isUndoAvailable());
  }

  ClipStore other_program(window_.store()->file_path());
  other_program.ExecSQL("BEGIN EXCLUSIVE;");
  Copy("made while locked");
  session_.edit_cache.SetFormattedText("another text in the buffer", "Arial", 10, Qt::black);
  other_program.ExecSQL("COMMIT;");
  ASSERT_TRUE(QTest::qWaitFor([&] { return ListedNames().contains("made while locked"); }, 3000));
  EXPECT_EQ(viewer.shown_clip_id(), window_.clip_list().model().Row(0).id);
  EXPECT_EQ(viewer.EditView->toPlainText().toStdString(), "made while locked");
}

// A copy made in the window's own "Web Browser" tab is captured, with the
// address of the page it was made on, and the user goes on browsing.
TEST_F(MainWindowCaptureTest, ACopyFromTheBrowserTabIsKeptWithThePageAddress) {
  FakeWebViewLog web;
  make_web_view_ = FakeWebView::Factory(web);
  Start(true);
  window_.web_browser_tab()->Navigate(QUrl("https://pages.example/a"), /*to_front=*/true);
  FakeWebView::Complete(web, QUrl("https://pages.example/a"));
  windows_.set_foreground(WindowId(window_.winId()));

  Copy("copied from the page");
  ASSERT_EQ(ListedNames().value(0), "copied from the page");
  EXPECT_EQ(window_.clip_list().model().Row(0).url, "https://pages.example/a");
  EXPECT_TRUE(window_.web_browser_tab()->Showing());

  // Elsewhere in the window a copy is the user's own business.
  window_.tc1->setCurrentIndex(0);
  Copy("copied from the editor");
  EXPECT_EQ(ListedNames().value(0), "copied from the page");
}

TEST_F(MainWindowCaptureTest, ACopyKeepsTheEditsOfTheShownClip) {
  Start(true);
  const qint64 shown = window_.viewer().shown_clip_id();
  ASSERT_NE(shown, 0);
  // Typing in the editor, then copying in another program: the editor
  // never loses the focus inside the window.
  ClipEditor& editor = *window_.viewer().EditView;
  editor.moveCursor(QTextCursor::Start);
  editor.insertPlainText("Edited: ");
  Copy("copied elsewhere");
  EXPECT_NE(window_.viewer().shown_clip_id(), shown);
  EXPECT_TRUE(PayloadPlainText(window_.store()->LoadClipPayload(shown)).startsWith("Edited: "));
}

// In append mode a copy goes into the newest text clip, which may be the one
// being edited: the edit is kept and the copy added after it.
TEST_F(MainWindowCaptureTest, AnAppendToTheClipBeingEditedKeepsTheEditAndTheCopy) {
  Start(true);
  Copy("first copy");
  const qint64 shown = window_.viewer().shown_clip_id();
  ActionNamed(window_, "mnuAppend")->trigger();
  ClipEditor& editor = *window_.viewer().EditView;
  editor.moveCursor(QTextCursor::Start);
  editor.insertPlainText("Edited: ");
  Copy("second copy");
  const QString text = PayloadPlainText(window_.store()->LoadClipPayload(shown));
  EXPECT_TRUE(text.startsWith("Edited: first copy")) << text.toStdString();
  EXPECT_TRUE(text.contains("second copy")) << text.toStdString();
}

TEST_F(MainWindowCaptureTest, CaptureSwitchIsKeptAndCopiesAreStillCounted) {
  Start(true);
  ActionNamed(window_, "mnuCapOn")->trigger();
  EXPECT_FALSE(ActionNamed(window_, "mnuCapOn")->isChecked());
  EXPECT_EQ(window_.store()->GetSetting("CaptureOff"), "1");
  const int listed = ListedNames().size();
  Copy("not kept");
  EXPECT_EQ(ListedNames().size(), listed);
  EXPECT_EQ(window_.capture_state().copy_counter, 1);
  ActionNamed(window_, "mnuCapOn")->trigger();
  EXPECT_TRUE(ActionNamed(window_, "mnuCapOn")->isChecked());
  EXPECT_EQ(window_.store()->GetSetting("CaptureOff"), "0");

  ActionNamed(window_, "mnuAppend")->trigger();
  EXPECT_TRUE(window_.capture_state().append_mode);
  EXPECT_TRUE(ActionNamed(window_, "mnuAppend")->isChecked());
}

TEST_F(MainWindowCaptureTest, TheSizeLimitSettingReachesTheClipboardAndAHugeCopyIsShownInPart) {
  Start(true);
  EXPECT_EQ(clipboard_.read_limit(), 64 << 20);
  window_.store()->SetSetting("ClipboardLimitMB", "2");
  window_.LoadSettings();
  Copy("small copy");
  EXPECT_EQ(clipboard_.read_limit(), 2 << 20);
  EXPECT_FALSE(window_.viewer().shown_in_part());

  const QString line = "a line of a copy far larger than anybody reads\n";
  Copy(line.repeated((3 << 20) / line.size()));
  const ClipRow top = window_.clip_list().model().Row(0);
  EXPECT_TRUE(ReadClipNotes(*window_.store(), top.id).startsWith("Only the first 2 MiB"));
  EXPECT_TRUE(window_.viewer().shown_in_part());
  EXPECT_TRUE(window_.viewer().EditView->isReadOnly());
  EXPECT_LT(window_.viewer().EditView->document()->characterCount(), 300 * 1024);
}

// A termination request can arrive while a capture lets waiting events run;
// the close waits for the capture's end instead of closing the store under
// it, and the copy is kept.
TEST_F(MainWindowCaptureTest, ACloseDuringACaptureWaitsForTheCaptureToEnd) {
  Start(true);
  int closed = 0;
  bool copying = false;
  bool closed_while_copying = false;
  QObject::connect(&window_, &TfrmMain::Closed, [&] {
    ++closed;
    closed_while_copying = copying;
  });
  // Delivered by the capture's own event processing.
  QTimer::singleShot(0, &window_, [this] { window_.close(); });
  copying = true;
  Copy("copied while closing");
  copying = false;
  QCoreApplication::processEvents();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(closed_while_copying);
  EXPECT_EQ(window_.store(), nullptr);
  ClipStore file(PathOf("scrapwell.db3"));
  SqlQuery query =
      file.Query("SELECT COUNT(*) FROM CLIPDATA WHERE Name=?;", {QString("copied while closing")});
  ASSERT_TRUE(query.Next());
  EXPECT_EQ(query.Int64(0), 1);
}

// Without a listener and without a viewer chain nothing would be heard: the
// status bar says so, and the reconnect command tries again at once.
TEST_F(MainWindowCaptureTest, AClipboardThatCannotBeWatchedIsShownAndReconnectRetries) {
  monitor_.set_chain_available(false);
  Start(false);
  QAction* reconnect = ActionNamed(window_, "ReconnecttoClipboardChain1");
  EXPECT_TRUE(reconnect->isVisible());
  EXPECT_TRUE(reconnect->isEnabled());
  EXPECT_TRUE(window_.StatusPanelText(0).contains("not being captured"))
      << window_.StatusPanelText(0).toStdString();
  reconnect->trigger();
  EXPECT_TRUE(reconnect->isVisible());

  monitor_.set_listener_available(true);
  reconnect->trigger();
  EXPECT_FALSE(reconnect->isVisible());
  EXPECT_FALSE(ActionNamed(window_, "ReconnectSeparator1")->isVisible());
  EXPECT_EQ(window_.StatusPanelText(0), "");
  Copy("heard after the retry");
  EXPECT_EQ(ListedNames().value(0), "heard after the retry");
}

TEST_F(MainWindowCaptureTest, ChainModeOffersReconnectAndLeavesTheChainAtClose) {
  const WindowId viewer = monitor_.AddForeignViewer();
  Start(false);
  EXPECT_TRUE(ActionNamed(window_, "ReconnecttoClipboardChain1")->isVisible());
  EXPECT_EQ(monitor_.Chain(), QList<WindowId>({FakeClipboardMonitor::kApplicationWindow, viewer}));
  ActionNamed(window_, "ReconnecttoClipboardChain1")->trigger();
  EXPECT_EQ(monitor_.Chain(), QList<WindowId>({FakeClipboardMonitor::kApplicationWindow, viewer}));
  window_.close();
  EXPECT_FALSE(monitor_.in_chain());
  EXPECT_EQ(monitor_.Chain(), QList<WindowId>({viewer}));
  EXPECT_EQ(monitor_.lost_messages(), 0);
}

}  // namespace
}  // namespace scrapwell
