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
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_window_system.h"
#include "platform/x11_desktop.h"

namespace scrapwell {
namespace {

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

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
  xcb_disconnect(c);
}

}  // namespace
}  // namespace scrapwell
