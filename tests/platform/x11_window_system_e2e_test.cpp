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
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/x11_foreground_watcher.h"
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
    // A test that fails or returns early can leave the helper tool running. It is killed here and
    // given up to two seconds to exit, so it cannot cover the windows of the next test.
    if (tool_.state() != QProcess::NotRunning) {
      tool_.kill();
      tool_.waitForFinished(2000);
    }
  }

  // The member is built before SetUp runs, so the null test keeps it from dereferencing a missing
  // desktop. The assertion in SetUp then ends the test, and the window system is given an empty
  // display name in the meantime.
  X11WindowSystem windows_{test::Desktop() ? test::Desktop()->display() : QString()};
  QProcess tool_;
};

TEST_F(X11WindowSystemTest, OwnWindowInFront) {
  QWidget widget;
  widget.setWindowTitle("Scrapwell – Grüße ☃");
  widget.resize(200, 100);
  widget.show();
  // winId() gives the widget its native X window, whose id is what X11WindowSystem reports and
  // compares against.
  const WindowId id = widget.winId();
  // The window manager maps and focuses the window asynchronously, so this polls. On failure, the
  // message shows whichever window was in front instead.
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == id; }))
      << windows_.ForegroundWindow();
  // The title mixes an en dash, umlauts and a snowman, so the window text must come back intact as
  // Unicode and not as bytes of some other encoding.
  EXPECT_EQ(windows_.WindowText(id), "Scrapwell – Grüße ☃");
  EXPECT_TRUE(windows_.IsOwnWindow(id));
  // The executable of our own window is this test binary, whose path is the target of
  // /proc/self/exe.
  EXPECT_EQ(windows_.ProcessExecutable(id), QFileInfo("/proc/self/exe").symLinkTarget());
  EXPECT_FALSE(windows_.ClassName(id).isEmpty());
  EXPECT_TRUE(windows_.TopLevelWindows().contains(id));
}

TEST_F(X11WindowSystemTest, AnotherProgramsWindowAndItsChildren) {
  QWidget widget;  // below the tool's window once that one shows
  widget.setWindowTitle("below");
  widget.show();
  // The widget must be in front first, so that the tool's window later replaces it and the
  // stacking order below compares a newer window with an older one.
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == widget.winId(); }));

  // The tool opens one top-level window with three children, the second of them with empty text,
  // so the child order and empty titles can both be checked.
  tool_.start(CLIPBOARD_OWNER_TOOL,
              {"--window", "Legacy Browser – ä", "--child", "Address http://x.example/", "--child",
               "", "--child", "Status", "--timeout", "20"});
  WindowId tool_window = 0;
  // tool_window is reassigned on every poll. When the wait succeeds, it holds the foreground
  // window whose title matched, not some window seen earlier.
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
  // TopLevelWindows lists the topmost window first. The tool's window came up after the widget, so
  // it has the smaller index.
  EXPECT_LT(top.indexOf(tool_window), top.indexOf(widget.winId()));  // topmost first

  QStringList texts;
  // The children are read in the order ChildWindows gives them. The expected list shows that this
  // is creation order and that a child with empty text still yields an empty entry rather than
  // being skipped.
  for (WindowId child : windows_.ChildWindows(tool_window))
    texts.append(windows_.WindowText(child));
  EXPECT_EQ(texts, (QStringList{"Address http://x.example/", "", "Status"}));
}

TEST_F(X11WindowSystemTest, VanishedWindowGivesEmptyAnswers) {
  // Each query on a window id the server does not know must answer empty or false rather than fail
  // or throw.
  const WindowId nothing = 0x7ffffff;
  EXPECT_EQ(windows_.WindowText(nothing), "");
  EXPECT_EQ(windows_.ClassName(nothing), "");
  EXPECT_EQ(windows_.ProcessExecutable(nothing), "");
  EXPECT_FALSE(windows_.IsOwnWindow(nothing));
  EXPECT_TRUE(windows_.ChildWindows(nothing).isEmpty());
}

std::string Text(const QRect& rect) {
  // Formats a rectangle as "x,y wxh", for instance QRect(0, 0, 54, 54) as "0,0 54x54", for
  // readable failure messages.
  return QString("%1,%2 %3x%4")
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height())
      .toStdString();
}

// Whether the server's input focus is on `window` or inside it.
bool FocusInside(xcb_connection_t* c, xcb_window_t window) {
  // The xcb reply is a malloc'd block and is released with std::free. The reply is null when the
  // request fails, and the loop below then starts at 0 and returns false.
  std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
  // The walk climbs from the focused window through its parents. Focus values 0 and 1 are X's None
  // and PointerRoot, which are not windows, and the root's parent is 0, so the walk ends at the
  // root. A failed tree query also ends it.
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
  // XCB_MAP_STATE_VIEWABLE needs the window and all its ancestors mapped. A window the window
  // manager has unmapped, for example after minimising, is not viewable.
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

class X11ActivateTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(test::Desktop(), nullptr) << "no X display";
    ASSERT_TRUE(windows_.connected());
    // This second xcb connection lets the tests create windows and inspect the server's focus and
    // mapping independently of the connection inside X11WindowSystem. xcb_connect returns an
    // object even on failure, so the error is checked separately.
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
  // Being covered by the second window does not make the first invisible: IsVisible asks whether a
  // window is shown, not whether it is unobscured.
  EXPECT_TRUE(windows_.IsVisible(first.id()));

  // Activate returns true only once the window is in front, within the five-second limit.
  ASSERT_TRUE(windows_.Activate(first.id(), std::chrono::seconds(5)));
  EXPECT_EQ(windows_.ForegroundWindow(), first.id());
  // The focus may rest on the client window or on a window inside it, so FocusInside checks the
  // ancestry rather than comparing ids.
  EXPECT_TRUE(FocusInside(c_, first.id()));
  // value(0) gives 0 for an empty list rather than asserting, so an empty stacking list fails the
  // comparison instead of crashing.
  EXPECT_EQ(windows_.TopLevelWindows().value(0), first.id());

  ASSERT_TRUE(windows_.Activate(second.id(), std::chrono::seconds(5)));
  EXPECT_TRUE(FocusInside(c_, second.id()));
}

// What follows the window in front hears of each change and of nothing else.
TEST_F(X11ActivateTest, TheForegroundWatcherTellsOfANewWindowInFrontAndANewTitle) {
  test::SinkWindow first("first");
  test::SinkWindow second("second");
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == second.id(); }));
  // The watcher starts with the second window already in front, so that state is its starting
  // point and must not be reported as a change.
  X11ForegroundWatcher watcher(test::Desktop()->display());
  ASSERT_TRUE(watcher.Watching()) << "openbox keeps _NET_ACTIVE_WINDOW";
  QSignalSpy changed(&watcher, &ForegroundWatcher::Changed);
  // Activate() lets events run while it waits, so the notice may be in by
  // the time it returns.
  const auto told = [&] { return !changed.isEmpty() || changed.wait(2000); };
  // qWait runs the event loop for 300 ms, so a spurious notice would be delivered and counted
  // here.
  QTest::qWait(300);
  EXPECT_EQ(changed.count(), 0) << "told of a change when nothing changed";

  ASSERT_TRUE(windows_.Activate(first.id(), std::chrono::seconds(5)));
  ASSERT_TRUE(told()) << "a new window in front went untold";

  changed.clear();
  test::Desktop()->Run("xdotool",
                       {"set_window", "--name", "first, renamed", QString::number(first.id())});
  ASSERT_TRUE(told()) << "a new title of the window in front went untold";

  // The window no longer in front may change its title unheard.
  ASSERT_TRUE(windows_.Activate(second.id(), std::chrono::seconds(5)));
  // This consumes the notice for the second window's activation. The 200 ms pause lets any late
  // notice arrive before the clear, so the final count reflects only the background rename.
  ASSERT_TRUE(told());
  QTest::qWait(200);
  changed.clear();
  test::Desktop()->Run("xdotool",
                       {"set_window", "--name", "first, again", QString::number(first.id())});
  QTest::qWait(300);
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(X11ActivateTest, RestoresAMinimisedWindow) {
  test::SinkWindow minimised("minimised");
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == minimised.id(); }));
  test::SinkWindow front("front");
  ASSERT_TRUE(WaitUntil([&] { return windows_.ForegroundWindow() == front.id(); }));
  // xdotool asks the window manager to minimise. The manager unmaps the window, which the next
  // wait observes through Viewable.
  ASSERT_TRUE(QProcess::execute("xdotool", {"windowminimize", QString::number(minimised.id())}) ==
              0);
  ASSERT_TRUE(WaitUntil([&] { return !Viewable(c_, minimised.id()); }));
  EXPECT_TRUE(windows_.IsVisible(minimised.id())) << "a minimised window counts as shown";

  ASSERT_TRUE(windows_.Activate(minimised.id(), std::chrono::seconds(5)));
  // A successful activation of a minimised window must map it again as well as give it the focus.
  EXPECT_TRUE(Viewable(c_, minimised.id()));
  EXPECT_TRUE(FocusInside(c_, minimised.id()));
}

TEST_F(X11ActivateTest, GivesUpOnAWindowThatNeverShowsAndKeepsAnswering) {
  // The window is created but never mapped, so no window manager frames or shows it and activation
  // can never succeed.
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  const xcb_window_t hidden = xcb_generate_id(c_);
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, hidden, screen->root, 0, 0, 50, 50, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  // The round trip to the server makes the create request take effect before the other connection
  // inside windows_ looks for the window.
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  EXPECT_FALSE(windows_.IsVisible(hidden));
  EXPECT_FALSE(windows_.IsVisible(0x7ffffff));

  // A 10 ms timer counts ticks while Activate waits. Ticks above zero show that the Qt event loop
  // kept running during the wait.
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_FALSE(windows_.Activate(hidden, std::chrono::milliseconds(300)));
  // A failed activation must use its whole 300 ms limit before giving up, not return early.
  EXPECT_GE(elapsed.elapsed(), 300);
  EXPECT_GT(ticks, 0) << "the program's events waited for the whole activation";
  EXPECT_FALSE(windows_.Activate(0x7ffffff, std::chrono::milliseconds(300)));  // no such window
}

// Windows that a client of the test's own makes and describes, as another
// program would.
class X11WindowDescriptionTest : public X11ActivateTest {
 protected:
  xcb_atom_t Atom(const char* name) {
    // With only_if_exists set to 0, the server creates the atom if it is new. A failed request
    // yields XCB_NONE.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_NONE;
  }

  // An unmapped top-level window with _NET_WM_WINDOW_TYPE `types` (none
  // when empty).
  xcb_window_t MakeWindow(uint16_t width, uint16_t height, const std::vector<const char*>& types) {
    // The window is made at 0,0 on the first screen's root. It stays unmapped until a test maps
    // it, and window types unset leave the property absent altogether.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_window_t window = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    std::vector<xcb_atom_t> atoms;
    // The atoms keep the order given, which lets a case put an unrecognised type in front of a
    // known one.
    for (const char* type : types) atoms.push_back(Atom(type));
    if (!atoms.empty()) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_WINDOW_TYPE"),
                          XCB_ATOM_ATOM, 32, atoms.size(), atoms.data());
    }
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // sync
    return window;
  }

  // The child of the root window that holds `window`: the window manager's
  // frame once it has framed the window.
  xcb_window_t TopLevel(xcb_window_t window) {
    // TopLevel climbs until the parent is the root. It returns the window itself when nothing has
    // framed it, and XCB_NONE when a tree query fails, such as for a destroyed window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    for (;;) {
      std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
          xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr), &std::free);
      if (!tree) return XCB_NONE;
      if (tree->parent == root) return window;
      window = tree->parent;
    }
  }

  // Where `window` lies on the root window, from the top-left corner of its
  // border to the bottom-right one.
  QRect Outer(xcb_window_t window) {
    // The x and y of a direct child of the root are already root coordinates. The border adds to
    // both sides, so a 50-pixel-wide window with a 2-pixel border spans 54.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr), &std::free);
    if (!geometry) return {};
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                 geometry->height + 2 * border);
  }
};

TEST_F(X11WindowDescriptionTest, DocksAndTheDesktopByTheirWindowType) {
  const struct {
    const char* what;
    std::vector<const char*> types;
    bool dock_or_desktop;
  } cases[] = {
      {"dock", {"_NET_WM_WINDOW_TYPE_DOCK"}, true},
      {"desktop", {"_NET_WM_WINDOW_TYPE_DESKTOP"}, true},
      {"dock behind a type of one desktop only",
       {"_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_WINDOW_TYPE_DOCK"},
       true},
      {"normal", {"_NET_WM_WINDOW_TYPE_NORMAL"}, false},
      {"dialog", {"_NET_WM_WINDOW_TYPE_DIALOG"}, false},
      {"no type", {}, false},
  };
  for (const auto& [what, types, dock_or_desktop] : cases) {
    // Each case gets a fresh unmapped window, so the answer rests on the window-type property
    // alone, not on mapping. The third case shows that a dock type counts even after an unknown
    // type; no type at all means neither dock nor desktop.
    EXPECT_EQ(windows_.IsDockOrDesktop(MakeWindow(50, 50, types)), dock_or_desktop) << what;
  }
  EXPECT_FALSE(windows_.IsDockOrDesktop(0x7ffffff));  // no such window
}

TEST_F(X11WindowDescriptionTest, WindowRectIsTheFrameAroundTheClientArea) {
  const xcb_window_t window = MakeWindow(300, 150, {"_NET_WM_WINDOW_TYPE_NORMAL"});
  xcb_map_window(c_, window);
  // Flushing sends the map request. Without it, the window manager would never see the window, and
  // the wait below would time out.
  xcb_flush(c_);
  // The window manager puts the window into a frame of its own and maps it.
  xcb_window_t frame = XCB_NONE;
  ASSERT_TRUE(WaitUntil([&] {
    frame = TopLevel(window);
    // The wait needs a parent other than the window itself and the client mapped, meaning the
    // window manager has reparented it into a frame.
    return frame != XCB_NONE && frame != window && Viewable(c_, window);
  }));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  // Translating the client's 0,0 to the root gives the client area's position on screen, which
  // lies inside the frame.
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
      xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root, 0, 0),
                                      nullptr),
      &std::free);
  ASSERT_TRUE(origin);
  const QRect client(origin->dst_x, origin->dst_y, 300, 150);
  const QRect outer = Outer(frame);
  ASSERT_TRUE(outer.contains(client) && outer != client) << "openbox draws a frame around it";

  // The extents of the frame come a moment after the frame.
  EXPECT_TRUE(WaitUntil([&] { return windows_.WindowRect(window) == outer; }))
      << Text(windows_.WindowRect(window)) << " for the frame " << Text(outer)
      << " around the client area " << Text(client);
  EXPECT_TRUE(windows_.WindowRect(0x7ffffff).isEmpty());  // no such window
  // Id 0 is not a window either, and it too must give an empty rectangle.
  EXPECT_TRUE(windows_.WindowRect(0).isEmpty());
}

// Without a window manager there is no _NET_ACTIVE_WINDOW: the focus decides,
// else the topmost window on screen.
TEST(X11WindowSystemWithoutManagerTest, FocusThenStackingOrder) {
  QProcess server;
  // Gone with the test, even when it crashes.
  server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  QString display;
  // Display numbers 200 to 259 are tried in turn. A number whose socket or lock file already
  // exists is skipped, and the loop stops once a server is up.
  for (int number = 200; number < 260 && display.isEmpty(); ++number) {
    if (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number)) ||
        QFileInfo::exists(QString("/tmp/.X%1-lock").arg(number))) {
      continue;
    }
    server.start("Xvfb", {QString(":%1").arg(number), "-nolisten", "tcp"});
    server.waitForStarted(5000);
    // Waits until the server's socket appears or the server exits. An exit usually means it lost
    // the race for the number, so the next number is tried.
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
  // The destructor kills the server however the test ends, including when an ASSERT returns early.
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
  // Without a window manager, a map request takes effect at once, and each newly mapped window
  // stacks above the earlier ones.
  auto make = [&](const char* name, uint16_t border) {
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 50, 50, border,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::strlen(name), name);
    xcb_map_window(c, window);
    return window;
  };
  const xcb_window_t lower = make("lower", 2);
  const xcb_window_t upper = make("upper", 0);
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_NONE, lower, XCB_CURRENT_TIME);
  // The round trip makes the focus change take effect before a separate connection reads it.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // sync

  X11WindowSystem windows(display);
  // No frame around it, only its own border.
  EXPECT_EQ(windows.WindowRect(lower), QRect(0, 0, 54, 54));
  EXPECT_EQ(windows.WindowRect(upper), QRect(0, 0, 50, 50));
  EXPECT_EQ(windows.ForegroundWindow(), lower);
  EXPECT_EQ(windows.WindowText(lower), "lower");
  // With the focus set to None, ForegroundWindow falls back to the stacking order, and upper is on
  // top because it was mapped last.
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  EXPECT_EQ(windows.ForegroundWindow(), upper);
  const QList<WindowId> top = windows.TopLevelWindows();
  EXPECT_LT(top.indexOf(upper), top.indexOf(lower));

  // Activation raises the window and gives it the focus itself.
  EXPECT_TRUE(windows.IsVisible(lower));
  // No window manager handles the request, so Activate must raise lower and set the focus on it
  // itself.
  ASSERT_TRUE(windows.Activate(lower, std::chrono::seconds(2)));
  EXPECT_EQ(windows.ForegroundWindow(), lower);
  const QList<WindowId> raised = windows.TopLevelWindows();
  EXPECT_LT(raised.indexOf(lower), raised.indexOf(upper));
  xcb_disconnect(c);
}

}  // namespace
}  // namespace scrapwell
