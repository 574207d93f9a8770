/*
 * Checks the fakes that stand in for the clipboard and window APIs. FakeClipboardMonitor keeps a
 * viewer chain of window ids with the program's window at the head, a format listener and a
 * sequence number. FakeClipboard reads and writes formats and reports each Put or Write through
 * its monitor. ChainViewer plays the program's part in the chain, and the fake delivers
 * WM_DRAWCLIPBOARD and chain changes to foreign viewers only when the program forwards them.
 * lost_messages counts messages sent to a window that has left. The last tests cover
 * FakeWindowSystem's depth-first enumeration and FakeBrowserAddressSource's recorded replies.
 */
#include "platform/fake/fake_clipboard.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_browser_address_source.h"
#include "platform/fake/fake_clipboard_monitor.h"
#include "platform/fake/fake_window_system.h"

namespace scrapwell {
namespace {

// A viewer that keeps the chain as a Windows program must: forwards every
// WM_DRAWCLIPBOARD, takes the successor when its next viewer leaves and
// forwards other chain changes.
struct ChainViewer {
  // draws counts every notification. A change travels further down the chain only through
  // SendDrawClipboard(next).
  explicit ChainViewer(FakeClipboardMonitor& monitor) : monitor(monitor) {
    QObject::connect(&monitor, &ClipboardMonitor::drawClipboard, [this] {
      ++draws;
      if (forward) this->monitor.SendDrawClipboard(next);
    });
    QObject::connect(&monitor, &ClipboardMonitor::changeCbChain,
                     [this](WindowId removed, WindowId successor) {
                       ++chain_changes;
                       // If the window that is leaving is this viewer's next, the viewer adopts
                       // the successor. Otherwise the change is passed on to next.
                       if (removed == next) {
                         next = successor;
                       } else {
                         this->monitor.SendChangeCbChain(next, removed, successor);
                       }
                     });
  }
  // SetClipboardViewer puts the application window at the head and returns the former head, which
  // becomes next. The join itself also raises one drawClipboard.
  void Join() { next = monitor.SetClipboardViewer(); }

  FakeClipboardMonitor& monitor;
  WindowId next = 0;
  // When false, this viewer stops passing changes on, so the viewers below it hear nothing.
  bool forward = true;
  int draws = 0;
  int chain_changes = 0;
};

TEST(FakeChainTest, JoiningSendsDrawClipboardAndReturnsFormerHead) {
  FakeClipboardMonitor monitor;
  const WindowId other = monitor.AddForeignViewer();
  ChainViewer program(monitor);
  program.Join();
  EXPECT_EQ(program.next, other);
  EXPECT_EQ(program.draws, 1);
  // Only its own join: the program got its next viewer after the notification.
  EXPECT_EQ(monitor.DrawClipboardCount(other), 1);
  EXPECT_EQ(monitor.Chain(), (QList<WindowId>{FakeClipboardMonitor::kApplicationWindow, other}));
}

// The program at the head of a chain of two foreign viewers.
class ThreeViewerChainTest : public testing::Test {
 protected:
  // Each foreign viewer joins at the head, so the chain ends up as program, middle, last.
  void SetUp() override {
    last = monitor.AddForeignViewer();
    middle = monitor.AddForeignViewer();
    program.Join();
  }

  FakeClipboardMonitor monitor;
  WindowId last = 0, middle = 0;
  // Declared after monitor, so it is built after the monitor it connects to.
  ChainViewer program{monitor};
};

TEST_F(ThreeViewerChainTest, ChangesReachEveryViewerOnlyWhenForwarded) {
  monitor.ClipboardChanged();
  // Worked counts: program has 1 from its join plus 1 from this change. middle has its own join
  // plus the forwarded change. last has its own join, middle's forwarded join and the change. The
  // program's join reached nobody, because next was still 0 during it.
  EXPECT_EQ(program.draws, 2);
  EXPECT_EQ(monitor.DrawClipboardCount(middle), 2);
  EXPECT_EQ(monitor.DrawClipboardCount(last), 3);

  program.forward = false;
  monitor.ClipboardChanged();
  EXPECT_EQ(program.draws, 3);
  EXPECT_EQ(monitor.DrawClipboardCount(middle), 2);  // the chain is broken below us
  // Nothing was sent to a departed window, so nothing counts as lost.
  EXPECT_EQ(monitor.lost_messages(), 0);
}

TEST_F(ThreeViewerChainTest, NextViewerLeavingHandsOverItsSuccessor) {
  // middle is the program's next, so the program receives the change and takes last as its next.
  monitor.RemoveForeignViewer(middle);
  EXPECT_EQ(program.chain_changes, 1);
  EXPECT_EQ(program.next, last);
  monitor.ClipboardChanged();
  EXPECT_EQ(monitor.lost_messages(), 0);
  EXPECT_EQ(monitor.Chain(), (QList<WindowId>{FakeClipboardMonitor::kApplicationWindow, last}));
}

TEST_F(ThreeViewerChainTest, ViewerFurtherDownLeavingIsForwardedToIt) {
  // last is not the program's next, so the program forwards the change to middle, which counts it.
  monitor.RemoveForeignViewer(last);
  EXPECT_EQ(program.next, middle);
  EXPECT_EQ(monitor.ChangeCbChainCount(middle), 1);
  EXPECT_EQ(monitor.Chain(), (QList<WindowId>{FakeClipboardMonitor::kApplicationWindow, middle}));
}

TEST(FakeChainTest, ForwardingToADepartedViewerIsLost) {
  FakeClipboardMonitor monitor;
  const WindowId gone = monitor.AddForeignViewer();
  ChainViewer program(monitor);
  program.Join();
  // The program ignores the chain change and keeps the departed window.
  QObject::disconnect(&monitor, &ClipboardMonitor::changeCbChain, nullptr, nullptr);
  monitor.RemoveForeignViewer(gone);
  monitor.ClipboardChanged();
  EXPECT_EQ(monitor.lost_messages(), 1);
}

TEST(FakeChainTest, LeavingAndRejoiningKeepsOthersInTheChain) {
  FakeClipboardMonitor monitor;
  const WindowId other = monitor.AddForeignViewer();
  ChainViewer program(monitor);
  program.Join();
  // Passing the program's next lets the fake link other in the program's place. After this,
  // changes no longer reach the program, so draws stays at 1.
  monitor.ChangeClipboardChain(program.next);
  EXPECT_FALSE(monitor.in_chain());
  EXPECT_EQ(monitor.Chain(), (QList<WindowId>{other}));
  monitor.ClipboardChanged();
  EXPECT_EQ(program.draws, 1);
  program.Join();  // the Reconnect command
  EXPECT_EQ(program.next, other);
  EXPECT_EQ(program.draws, 2);
}

TEST(FakeChainTest, NotificationsDuringAHandlerWaitForIt) {
  FakeClipboardMonitor monitor;
  // Bound to the monitor, so each Put raises clipboardUpdate.
  FakeClipboard clipboard(&monitor);
  ASSERT_TRUE(monitor.AddClipboardFormatListener());
  QStringList seen;
  int depth = 0, deepest = 0;
  QObject::connect(&monitor, &ClipboardMonitor::clipboardUpdate, [&] {
    deepest = std::max(deepest, ++depth);
    // Another program copies while this change is being read: the read still
    // sees this change.
    if (seen.isEmpty()) clipboard.Put({{.unicode_text = QString("second")}});
    clipboard.Open();
    seen.append(*clipboard.ReadUnicodeText() + "#" +
                QString::number(clipboard.ContentSequenceNumber()));
    clipboard.Close();
    --depth;
  });
  clipboard.Put({{.unicode_text = QString("first")}});
  // The first handler puts "second" but still reads first#1. The second notification waits until
  // that handler returns and then reads second#2.
  EXPECT_EQ(seen, (QStringList{"first#1", "second#2"}));
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(monitor.SequenceNumber(), 2u);
}

TEST(FakeListenerTest, UnavailableServiceAndRepeatedUpdates) {
  FakeClipboardMonitor monitor;
  monitor.set_listener_available(false);
  EXPECT_FALSE(monitor.AddClipboardFormatListener());
  monitor.set_listener_available(true);
  ASSERT_TRUE(monitor.AddClipboardFormatListener());
  QList<std::uint32_t> numbers;
  QObject::connect(&monitor, &ClipboardMonitor::clipboardUpdate,
                   [&] { numbers.append(monitor.SequenceNumber()); });
  monitor.ClipboardChanged();
  // RepeatUpdate sends a notification with no new change, so the same sequence number 1 is
  // recorded twice.
  monitor.RepeatUpdate();
  monitor.ClipboardChanged();
  EXPECT_EQ(numbers, (QList<std::uint32_t>{1, 1, 2}));
}

TEST(FakeClipboardTest, ReadsNeedOpenAndFollowTheOffer) {
  FakeClipboard clipboard;
  clipboard.Put({.content = {.unicode_text = QString("t"), .rich_text = QByteArray("{\\rtf1 t}")},
                 .html_format = QByteArray("Version:0.9"),
                 .secret = true});
  // Offers and the secret mark can be queried without Open. Reading content needs a successful
  // Open.
  EXPECT_TRUE(clipboard.IsFormatAvailable(ClipboardFormat::RichText));
  EXPECT_FALSE(clipboard.IsFormatAvailable(ClipboardFormat::Bitmap));
  EXPECT_FALSE(clipboard.ReadUnicodeText());  // not open
  EXPECT_TRUE(clipboard.IsMarkedSecret());
  clipboard.set_open_fails(true);
  EXPECT_FALSE(clipboard.Open());
  EXPECT_FALSE(clipboard.ReadRichText());
  clipboard.set_open_fails(false);
  ASSERT_TRUE(clipboard.Open());
  EXPECT_EQ(clipboard.ReadHtmlFormat(), QByteArray("Version:0.9"));
  EXPECT_EQ(clipboard.ReadUnicodeText(), QString("t"));
  // No file list was offered, so none is read.
  EXPECT_FALSE(clipboard.ReadFileDropList());
}

TEST(FakeClipboardTest, OwnWritesAreChangesToo) {
  FakeClipboardMonitor monitor;
  FakeClipboard clipboard(&monitor);
  monitor.AddClipboardFormatListener();
  int updates = 0;
  QObject::connect(&monitor, &ClipboardMonitor::clipboardUpdate, [&] { ++updates; });
  // Writing through the clipboard raises one update and is recorded in writes().
  EXPECT_TRUE(clipboard.Write({.file_drop_list = QStringList{"/a", "/b"}}));
  EXPECT_EQ(updates, 1);
  ASSERT_EQ(clipboard.writes().size(), 1);
  ASSERT_TRUE(clipboard.Open());
  EXPECT_EQ(clipboard.ReadFileDropList(), (QStringList{"/a", "/b"}));
}

TEST(FakeWindowSystemTest, EnumeratesDepthFirstInOrder) {
  FakeWindowSystem windows;
  const WindowId top = windows.Add({.text = "Browser"});
  const WindowId toolbar = windows.Add({.parent = top});
  const WindowId address = windows.Add({.text = "http://a/", .parent = toolbar});
  const WindowId page = windows.Add({.text = "page", .parent = top});
  const WindowId second = windows.Add({.text = "Editor", .executable = "/usr/bin/ed"});
  EXPECT_EQ(windows.TopLevelWindows(), (QList<WindowId>{top, second}));
  // Children are listed depth first: toolbar, then its child address, then page.
  EXPECT_EQ(windows.ChildWindows(top), (QList<WindowId>{toolbar, address, page}));
  EXPECT_EQ(windows.ProcessExecutable(second), "/usr/bin/ed");
  // An unknown window id gives empty text.
  EXPECT_EQ(windows.WindowText(12345), "");
}

TEST(FakeBrowserAddressSourceTest, NoServerNoDataAndReply) {
  FakeBrowserAddressSource browsers;
  // With no reply set for a server, Request yields nothing. An empty reply instead yields an empty
  // byte array. All three requests, including the failed one, are recorded in calls().
  EXPECT_FALSE(browsers.Request("Netscape", "WWW_GetWindowInfo", "0xFFFFFFFF"));
  browsers.SetReply("Opera", "");
  EXPECT_EQ(browsers.Request("Opera", "WWW_GetWindowInfo", "0xFFFFFFFF"), QByteArray());
  browsers.SetReply("Opera", "\"http://a/\",\"A\"");
  EXPECT_EQ(browsers.Request("Opera", "WWW_GetWindowInfo", "0xFFFFFFFF"),
            QByteArray("\"http://a/\",\"A\""));
  EXPECT_EQ(browsers.calls().size(), 3);
}

}  // namespace
}  // namespace scrapwell
