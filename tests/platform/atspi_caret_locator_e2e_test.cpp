// The caret of another program's text field through the accessibility bus:
// sink_window tools (Qt programs with accessibility on) on a private X
// desktop, with a session bus of the test's own that starts the accessibility
// bus and its registry on demand, as a desktop session does.
#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/x11/atspi_caret_locator.h"
#include "platform/x11/x11_window_system.h"
#include "platform/x11_desktop.h"
#include "platform/x11_sink.h"

namespace scrapwell {
namespace {

using namespace std::chrono_literals;
using test::SinkWindow;
using test::WaitUntil;

// The budget the program gives the locator when it places a window at the
// caret.
constexpr std::chrono::milliseconds kBudget = 150ms;

class AtSpiCaretLocatorTest : public testing::Test {
 protected:
  // The session bus is started once for the whole run: Qt opens the session
  // bus of the process at its first use and keeps it. It runs in the
  // desktop's environment, so the accessibility bus it starts puts its socket
  // in the desktop's private runtime folder and not in one that other test
  // runs or the user's own desktop share.
  static void SetUpTestSuite() {
    if (!test::Desktop()) return;
    bus_ =
        test::Desktop()->StartClient("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    QByteArray address;
    WaitUntil([&] {
      address += bus_->readAllStandardOutput();
      return address.contains('\n') || bus_->state() == QProcess::NotRunning;
    });
    address = address.trimmed();
    if (address.isEmpty()) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // The bus daemon names its own process.
    const QDBusMessage daemon = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "GetConnectionUnixProcessID")
        << QString("org.freedesktop.DBus"));
    if (daemon.arguments().value(0).toLongLong() == bus_->processId()) bus_address_ = address;
  }
  static void TearDownTestSuite() {
    if (bus_) {
      bus_->kill();
      bus_->waitForFinished(2000);
    }
    bus_.reset();
  }

  void SetUp() override {
    ASSERT_NE(test::Desktop(), nullptr) << "no X display";
    ASSERT_FALSE(bus_address_.isEmpty())
        << "the test's own session bus did not start, or the process had opened another";
  }

  // The tool's environment with Qt's accessibility switched on whatever the
  // desktop's setting (org.a11y.Status IsEnabled) says.
  static QProcessEnvironment Accessible() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return environment;
  }

  // True once the window manager has shown the sink's window in front (and
  // given it the focus, which a window that comes later takes).
  bool Shown(const SinkWindow& sink) {
    return sink.id() != 0 && WaitUntil([&] { return windows_.ForegroundWindow() == sink.id(); });
  }

  void Focus(const SinkWindow& sink) {
    ASSERT_NE(sink.id(), 0u);
    ASSERT_TRUE(windows_.Activate(sink.id(), 5s));
  }

  // The caret once the program has joined the accessibility bus and has it
  // where `where` wants it (programs register a moment after they start).
  std::optional<QRect> WaitForCaret(
      const SinkWindow& sink,
      const std::function<bool(const QRect&)>& where = [](const QRect&) { return true; }) {
    std::optional<QRect> caret;
    WaitUntil(
        [&] {
          caret = locator_.CaretRect(sink.id(), kBudget);
          return caret && where(*caret);
        },
        10000);
    return caret;
  }

  // Gives the sink the focus and a character, and waits for its caret: an
  // empty text has no character that shows where the caret is.
  std::optional<QRect> FocusWithText(const SinkWindow& sink) {
    Focus(sink);
    if (!Type("a") || !sink.WaitForText("a")) return std::nullopt;
    return WaitForCaret(sink);
  }

  static bool Type(const QString& text) {
    return QProcess::execute("xdotool", {"type", "--delay", "20", text}) == 0;
  }
  static bool Key(const QString& key) { return QProcess::execute("xdotool", {"key", key}) == 0; }

  static QString display() { return test::Desktop() ? test::Desktop()->display() : QString(); }

  static inline std::unique_ptr<QProcess> bus_;
  static inline QByteArray bus_address_;
  X11WindowSystem windows_{display()};
  AtSpiCaretLocator locator_{[this](WindowId window) { return windows_.ProcessId(window); }};
};

TEST_F(AtSpiCaretLocatorTest, FollowsTheCaretAsTextIsTyped) {
  // The rich-text field: the plain one misplaces its lines for assistive
  // tools.
  SinkWindow sink("typed into", Accessible(), {"--rich-text"});
  ASSERT_TRUE(Shown(sink));
  Focus(sink);
  const QRect window = windows_.WindowRect(sink.id());
  ASSERT_FALSE(window.isEmpty());

  // The caret stands behind the last character throughout, where there is
  // no character to measure.
  ASSERT_TRUE(Type("a"));
  ASSERT_TRUE(sink.WaitForText("a"));
  const std::optional<QRect> after_a = WaitForCaret(sink);
  ASSERT_TRUE(after_a) << "the program never told its caret";
  EXPECT_TRUE(window.contains(*after_a)) << "caret " << after_a->x() << "," << after_a->y();
  EXPECT_GT(after_a->height(), 0);

  ASSERT_TRUE(Type("bc"));
  ASSERT_TRUE(sink.WaitForText("abc"));
  const std::optional<QRect> after_abc =
      WaitForCaret(sink, [&](const QRect& caret) { return caret.x() > after_a->x(); });
  ASSERT_TRUE(after_abc);
  EXPECT_EQ(after_abc->y(), after_a->y()) << "the same line";
  EXPECT_EQ(after_abc->height(), after_a->height());
  EXPECT_TRUE(window.contains(*after_abc));

  // Behind a line break: the start of the next line.
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(sink.WaitForText("abc\n"));
  const std::optional<QRect> new_line =
      WaitForCaret(sink, [&](const QRect& caret) { return caret.y() > after_abc->y(); });
  ASSERT_TRUE(new_line);
  EXPECT_GE(new_line->y(), after_abc->bottom());
  EXPECT_LT(new_line->x(), after_a->x());
  EXPECT_TRUE(window.contains(*new_line));

  ASSERT_TRUE(Type("a"));
  ASSERT_TRUE(sink.WaitForText("abc\na"));
  const std::optional<QRect> second_a =
      WaitForCaret(sink, [&](const QRect& caret) { return caret.x() > new_line->x(); });
  ASSERT_TRUE(second_a);
  EXPECT_EQ(second_a->topLeft(), QPoint(after_a->x(), new_line->y()));

  // Back in the middle of the first line, in front of a character.
  ASSERT_TRUE(Key("Up"));
  const std::optional<QRect> middle =
      WaitForCaret(sink, [&](const QRect& caret) { return caret.y() == after_a->y(); });
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->x(), after_a->x());

  // How long the question takes: with a connection to make and without.
  AtSpiCaretLocator fresh([this](WindowId window) { return windows_.ProcessId(window); });
  QElapsedTimer timer;
  timer.start();
  const std::optional<QRect> first = fresh.CaretRect(sink.id(), kBudget);
  const qint64 first_us = timer.nsecsElapsed() / 1000;
  ASSERT_EQ(first, middle);
  std::vector<qint64> times_us;
  for (int i = 0; i < 20; ++i) {
    timer.restart();
    EXPECT_EQ(fresh.CaretRect(sink.id(), kBudget), middle);
    times_us.push_back(timer.nsecsElapsed() / 1000);
  }
  std::sort(times_us.begin(), times_us.end());
  std::cout << "caret located: first call (connecting) " << first_us << " us, then median "
            << times_us[times_us.size() / 2] << " us, slowest " << times_us.back() << " us"
            << std::endl;
}

TEST_F(AtSpiCaretLocatorTest, AsksTheProgramThatMadeTheWindow) {
  SinkWindow left("left", Accessible());
  ASSERT_TRUE(Shown(left));
  SinkWindow right("right", Accessible());
  ASSERT_TRUE(Shown(right));
  const QRect left_window = windows_.WindowRect(left.id());
  const QRect right_window = windows_.WindowRect(right.id());
  ASSERT_FALSE(left_window.intersects(right_window)) << "the test needs the windows side by side";

  const std::optional<QRect> left_caret = FocusWithText(left);
  ASSERT_TRUE(left_caret);
  EXPECT_TRUE(left_window.contains(*left_caret));
  const std::optional<QRect> right_caret = FocusWithText(right);
  ASSERT_TRUE(right_caret);
  EXPECT_TRUE(right_window.contains(*right_caret));
  // A window that is not active keeps its caret.
  EXPECT_EQ(locator_.CaretRect(left.id(), kBudget), left_caret);
}

TEST_F(AtSpiCaretLocatorTest, NoCaretFromWindowsWhoseProgramDoesNotTell) {
  // The silent program starts first: once the later one tells its caret, the
  // silent one would have joined the accessibility bus too if it did.
  QProcessEnvironment off = QProcessEnvironment::systemEnvironment();
  off.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");  // Qt programs keep out by default
  SinkWindow silent("accessibility off", off);
  ASSERT_TRUE(Shown(silent));
  SinkWindow joined("joined", Accessible());
  ASSERT_TRUE(Shown(joined));
  ASSERT_TRUE(FocusWithText(joined));
  Focus(silent);
  ASSERT_TRUE(Type("a"));
  ASSERT_TRUE(silent.WaitForText("a"));

  xcb_connection_t* c = xcb_connect(display().toLocal8Bit().constData(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t bare = xcb_generate_id(c);  // no _NET_WM_PID: no process
  xcb_create_window(c, XCB_COPY_FROM_PARENT, bare, screen->root, 0, 0, 50, 50, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  xcb_map_window(c, bare);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // sync

  const struct {
    const char* what;
    WindowId window;
  } cases[] = {
      {"a program with accessibility off", silent.id()},
      {"a window without a process", bare},
      {"no such window", 0x7ffffff},
      {"no window", 0},
  };
  for (const auto& [what, window] : cases) {
    EXPECT_EQ(locator_.CaretRect(window, kBudget), std::nullopt) << what;
  }
  xcb_disconnect(c);
}

TEST_F(AtSpiCaretLocatorTest, AProgramThatDoesNotAnswerCostsTheBudget) {
  SinkWindow sink("stopped", Accessible());
  ASSERT_TRUE(Shown(sink));
  ASSERT_TRUE(FocusWithText(sink));

  ASSERT_EQ(::kill(static_cast<pid_t>(sink.process_id()), SIGSTOP), 0);
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(locator_.CaretRect(sink.id(), kBudget), std::nullopt);
  // Far below the 25 s a D-Bus call waits by default.
  EXPECT_LT(timer.elapsed(), (kBudget + 3s).count());

  // The late answers do not upset the next question.
  ::kill(static_cast<pid_t>(sink.process_id()), SIGCONT);
  EXPECT_TRUE(WaitForCaret(sink));
}

TEST_F(AtSpiCaretLocatorTest, ConnectsAgainWhenTheAccessibilityBusRestarts) {
  SinkWindow before("before", Accessible());
  ASSERT_TRUE(Shown(before));
  ASSERT_TRUE(FocusWithText(before));

  // The bus launcher takes its bus along when it ends; the next program that
  // asks for the bus starts both again.
  const QDBusMessage launcher = QDBusConnection::sessionBus().call(
      QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "GetConnectionUnixProcessID")
      << QString("org.a11y.Bus"));
  const qint64 launcher_pid = launcher.arguments().value(0).toLongLong();
  ASSERT_GT(launcher_pid, 0);
  ASSERT_EQ(::kill(static_cast<pid_t>(launcher_pid), SIGTERM), 0);
  EXPECT_TRUE(WaitUntil([&] { return !locator_.CaretRect(before.id(), kBudget); }))
      << "the program that joined the old bus is not on the new one";

  SinkWindow after("after", Accessible());
  ASSERT_TRUE(Shown(after));
  EXPECT_TRUE(FocusWithText(after));
}

}  // namespace
}  // namespace scrapwell
