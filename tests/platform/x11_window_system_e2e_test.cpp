// The X11 window system against real windows: our own Qt window and another
// program's (the clipboard_owner tool) under openbox, and a bare X server
// without a window manager.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/x11/x11_window_system.h"
#include "platform/x11_desktop.h"
#include "platform/x11_sink.h"

namespace scrapwell {
namespace {

using test::WaitUntil;

class X11WindowSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(test::Desktop(), nullptr) << "no X display";
    ASSERT_TRUE(windows_.connected());
  }
  void TearDown() override {
    if (tool_.state() != QProcess::NotRunning) {
      tool_.kill();
      tool_.waitForFinished(2000);
    }
  }

  X11WindowSystem windows_{test::Desktop() ? test::Desktop()->display() : QString()};
  QProcess tool_;
};

TEST_F(X11WindowSystemTest, OwnWindowInFront) {
  QWidget widget;
  widget.setWindowTitle("Scrapwell – Grüße ☃");
  widget.resize(200, 100);
  widget.show();
  const WindowId id = widget.winId();
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == id; }))
      << windows_.ForegroundWindow();
  EXPECT_EQ(windows_.WindowText(id), "Scrapwell – Grüße ☃");
  EXPECT_TRUE(windows_.IsOwnWindow(id));
  EXPECT_EQ(windows_.ProcessExecutable(id), QFileInfo("/proc/self/exe").symLinkTarget());
  EXPECT_FALSE(windows_.ClassName(id).isEmpty());
  EXPECT_TRUE(windows_.TopLevelWindows().contains(id));
}

TEST_F(X11WindowSystemTest, AnotherProgramsWindowAndItsChildren) {
  QWidget widget;  // below the tool's window once that one shows
  widget.setWindowTitle("below");
  widget.show();
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == widget.winId(); }));

  tool_.start(CLIPBOARD_OWNER_TOOL,
              {"--window", "Legacy Browser – ä", "--child", "Address http://x.example/", "--child",
               "", "--child", "Status", "--timeout", "20"});
  WindowId tool_window = 0;
  ASSERT_TRUE(WaitUntil([&] {
    tool_window = windows_.ForegroundWindow();
    return windows_.WindowText(tool_window) == "Legacy Browser – ä";
  }));
  EXPECT_EQ(windows_.ClassName(tool_window), "ClipboardOwner");
  EXPECT_EQ(windows_.ProcessExecutable(tool_window),
            QFileInfo(CLIPBOARD_OWNER_TOOL).canonicalFilePath());
  EXPECT_FALSE(windows_.IsOwnWindow(tool_window));

  const QList<WindowId> top = windows_.TopLevelWindows();
  ASSERT_TRUE(top.contains(widget.winId()));
  EXPECT_LT(top.indexOf(tool_window), top.indexOf(widget.winId()));  // topmost first

  QStringList texts;
  for (WindowId child : windows_.ChildWindows(tool_window))
    texts.append(windows_.WindowText(child));
  EXPECT_EQ(texts, (QStringList{"Address http://x.example/", "", "Status"}));
}

TEST_F(X11WindowSystemTest, VanishedWindowGivesEmptyAnswers) {
  const WindowId nothing = 0x7ffffff;
  EXPECT_EQ(windows_.WindowText(nothing), "");
  EXPECT_EQ(windows_.ClassName(nothing), "");
  EXPECT_EQ(windows_.ProcessExecutable(nothing), "");
  EXPECT_FALSE(windows_.IsOwnWindow(nothing));
  EXPECT_TRUE(windows_.ChildWindows(nothing).isEmpty());
}

// Whether the server's input focus is on `window` or inside it.
bool FocusInside(xcb_connection_t* c, xcb_window_t window) {
  std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
  for (xcb_window_t at = focus ? focus->focus : 0; at > 1;) {
    if (at == window) return true;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr), &std::free);
    at = tree ? tree->parent : 0;
  }
  return false;
}

bool Viewable(xcb_connection_t* c, xcb_window_t window) {
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
      &std::free);
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

class X11ActivateTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(test::Desktop(), nullptr) << "no X display";
    ASSERT_TRUE(windows_.connected());
    c_ = xcb_connect(test::Desktop()->display().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c_));
  }
  void TearDown() override { xcb_disconnect(c_); }

  X11WindowSystem windows_{test::Desktop() ? test::Desktop()->display() : QString()};
  xcb_connection_t* c_ = nullptr;
};

TEST_F(X11ActivateTest, BringsAnotherWindowToFrontWithTheFocus) {
  test::SinkWindow first("first");
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == first.id(); }));
  test::SinkWindow second("second");
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == second.id(); }));
  EXPECT_TRUE(windows_.IsVisible(first.id()));

  ASSERT_TRUE(windows_.Activate(first.id(), std::chrono::seconds(5)));
  EXPECT_EQ(windows_.ForegroundWindow(), first.id());
  EXPECT_TRUE(FocusInside(c_, first.id()));
  EXPECT_EQ(windows_.TopLevelWindows().value(0), first.id());

  ASSERT_TRUE(windows_.Activate(second.id(), std::chrono::seconds(5)));
  EXPECT_TRUE(FocusInside(c_, second.id()));
}

TEST_F(X11ActivateTest, RestoresAMinimisedWindow) {
  test::SinkWindow minimised("minimised");
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == minimised.id(); }));
  test::SinkWindow front("front");
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == front.id(); }));
  ASSERT_TRUE(QProcess::execute("xdotool", {"windowminimize", QString::number(minimised.id())}) ==
              0);
  ASSERT_TRUE(WaitUntil([&] { return !Viewable(c_, minimised.id()); }));
  EXPECT_TRUE(windows_.IsVisible(minimised.id())) << "a minimised window counts as shown";

  ASSERT_TRUE(windows_.Activate(minimised.id(), std::chrono::seconds(5)));
  EXPECT_TRUE(Viewable(c_, minimised.id()));
  EXPECT_TRUE(FocusInside(c_, minimised.id()));
}

TEST_F(X11ActivateTest, GivesUpOnAWindowThatNeverShowsAndKeepsAnswering) {
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  const xcb_window_t hidden = xcb_generate_id(c_);
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, hidden, screen->root, 0, 0, 50, 50, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  EXPECT_FALSE(windows_.IsVisible(hidden));
  EXPECT_FALSE(windows_.IsVisible(0x7ffffff));

  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_FALSE(windows_.Activate(hidden, std::chrono::milliseconds(300)));
  EXPECT_GE(elapsed.elapsed(), 300);
  EXPECT_GT(ticks, 0) << "the program's events waited for the whole activation";
  EXPECT_FALSE(windows_.Activate(0x7ffffff, std::chrono::milliseconds(300)));  // no such window
}

// Without a window manager there is no _NET_ACTIVE_WINDOW: the focus decides,
// else the topmost window on screen.
TEST(X11WindowSystemWithoutManagerTest, FocusThenStackingOrder) {
  QProcess server;
  // Gone with the test, even when it crashes.
  server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  QString display;
  for (int number = 200; number < 260 && display.isEmpty(); ++number) {
    if (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number)) ||
        QFileInfo::exists(QString("/tmp/.X%1-lock").arg(number))) {
      continue;
    }
    server.start("Xvfb", {QString(":%1").arg(number), "-nolisten", "tcp"});
    server.waitForStarted(5000);
    const bool up = WaitUntil([&] {
      return server.state() != QProcess::Running ||
             QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number));
    });
    if (up && server.state() == QProcess::Running) {
      display = QString(":%1").arg(number);
    } else {
      server.kill();
      server.waitForFinished(2000);
    }
  }
  ASSERT_FALSE(display.isEmpty());
  struct Stop {
    QProcess& p;
    ~Stop() {
      p.kill();
      p.waitForFinished(2000);
    }
  } stop{server};

  xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  auto make = [&](const char* name) {
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::strlen(name), name);
    xcb_map_window(c, window);
    return window;
  };
  const xcb_window_t lower = make("lower");
  const xcb_window_t upper = make("upper");
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_NONE, lower, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // sync

  X11WindowSystem windows(display);
  EXPECT_EQ(windows.ForegroundWindow(), lower);
  EXPECT_EQ(windows.WindowText(lower), "lower");
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  EXPECT_EQ(windows.ForegroundWindow(), upper);
  const QList<WindowId> top = windows.TopLevelWindows();
  EXPECT_LT(top.indexOf(upper), top.indexOf(lower));

  // Activation raises the window and gives it the focus itself.
  EXPECT_TRUE(windows.IsVisible(lower));
  ASSERT_TRUE(windows.Activate(lower, std::chrono::seconds(2)));
  EXPECT_EQ(windows.ForegroundWindow(), lower);
  const QList<WindowId> raised = windows.TopLevelWindows();
  EXPECT_LT(raised.indexOf(lower), raised.indexOf(upper));
  xcb_disconnect(c);
}

}  // namespace
}  // namespace scrapwell
