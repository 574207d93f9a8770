#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>

#include "e2e/desktop_session.h"
#include "e2e/window_ping.h"
#include "e2e/window_watcher.h"
#include "platform/x11/ini_registry.h"

namespace scrapwell::e2e {
namespace {

const QSize kSplashSize(404, 212);

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Start()) << session_.error().toStdString(); }

  // Starts the program and waits for its main window.
  std::unique_ptr<QProcess> StartAndWaitForWindow(QString* window_id = nullptr) {
    auto program = session_.StartProgram();
    QString id;
    const bool shown = DesktopSession::WaitFor([&] {
      id = session_.MainWindowId();
      return !id.isEmpty() || program->state() == QProcess::NotRunning;
    });
    EXPECT_TRUE(shown && !id.isEmpty()) << "no main window";
    if (window_id) *window_id = id;
    return program;
  }

  static void Terminate(QProcess& program) {
    DesktopSession::SendSigterm(program);
    ASSERT_TRUE(program.waitForFinished(10000)) << "did not end after SIGTERM";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
  }

  DesktopSession session_;
};

volatile std::sig_atomic_t sigterm_received = 0;

// A program that crashed at start has ended when the test terminates it;
// that must not signal the test runner.
TEST(DesktopSessionTest, SigtermForAnEndedProgramReachesNoOneElse) {
  // A process group of this test's own, should the signal go astray.
  ASSERT_EQ(setpgid(0, 0), 0);
  const auto previous = std::signal(SIGTERM, [](int) { sigterm_received = 1; });
  QProcess ended;
  ended.start("true");
  ASSERT_TRUE(ended.waitForFinished(5000));
  DesktopSession::SendSigterm(ended);
  QThread::msleep(100);  // a signal may arrive in another thread
  std::signal(SIGTERM, previous);
  EXPECT_EQ(sigterm_received, 0);
}

TEST_F(ProgramTest, FirstStartCreatesTheDatabaseInTheDataFolderBehindASplash) {
  WindowWatcher watcher(session_.display());
  ASSERT_TRUE(watcher.connected());
  auto program = StartAndWaitForWindow();
  EXPECT_TRUE(QFile::exists(session_.DatabasePath()));
  EXPECT_EQ(session_.Setting("NumClips"), "10");
  EXPECT_EQ(session_.Setting("DBVER"), "2");
  // The chosen folder is remembered for the next start.
  EXPECT_EQ(
      IniRegistry(session_.RegistryPath())
          .ReadString(RegistryRoot::CurrentUser, "Software\\VORNEX\\Scrapwell\\Settings", "DataDir")
          .value_or(QString()),
      session_.data_home() + "/Scrapwell");
  EXPECT_TRUE(watcher.CreatedSizes().contains(kSplashSize));
  Terminate(*program);
}

TEST_F(ProgramTest, SplashScreenSettingNStartsWithoutASplash) {
  IniRegistry(session_.RegistryPath())
      .WriteString(RegistryRoot::CurrentUser, "Software\\VORNEX\\Scrapwell\\Settings",
                   "SplashScreen4", "N");
  WindowWatcher watcher(session_.display());
  ASSERT_TRUE(watcher.connected());
  auto program = StartAndWaitForWindow();
  EXPECT_FALSE(watcher.CreatedSizes().contains(kSplashSize));
  Terminate(*program);
}

TEST_F(ProgramTest, SecondStartEndsAtOnceAndTheFirstWindowComesToTheFront) {
  QString window_id;
  auto first = StartAndWaitForWindow(&window_id);
  session_.Run("xdotool", {"windowminimize", "--sync", window_id});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return session_.MainWindowId().isEmpty(); }));

  auto second = session_.StartProgram();
  ASSERT_TRUE(second->waitForFinished(5000)) << "second start did not end";
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return session_.MainWindowId() == window_id; }));
  EXPECT_TRUE(DesktopSession::WaitFor(
      [&] { return session_.Run("xdotool", {"getactivewindow"}) == window_id; }));
  EXPECT_EQ(first->state(), QProcess::Running);
  Terminate(*first);
}

TEST_F(ProgramTest, SigtermSavesTheLayoutAndTheStartCount) {
  QString window_id;
  auto program = StartAndWaitForWindow(&window_id);
  session_.Run("xdotool", {"windowsize", "--sync", window_id, "700", "520"});
  // The window answers a ping only after handling the resize sent before
  // it; from then on it knows its new size.
  WindowPing ping(session_.display());
  ASSERT_TRUE(ping.RoundTrip(window_id.toUInt(), std::chrono::seconds(10)));
  Terminate(*program);
  EXPECT_EQ(session_.Setting("Width"), "700");
  EXPECT_EQ(session_.Setting("Height"), "520");
  EXPECT_EQ(session_.Setting("&H001E"), "1");

  program = StartAndWaitForWindow(&window_id);
  EXPECT_TRUE(DesktopSession::WaitFor([&] {
    return session_.Run("xdotool", {"getwindowgeometry", window_id}).contains("700x520");
  }));
  Terminate(*program);
  EXPECT_EQ(session_.Setting("&H001E"), "2");
}

// Told to end while the Options dialog is open: the dialog ends first, its
// command finishes, and the program ends normally with its exit steps.
TEST_F(ProgramTest, SigtermWhileTheOptionsDialogIsOpenEndsTheDialogThenTheProgram) {
  QString window_id;
  auto program = StartAndWaitForWindow(&window_id);
  session_.Run("xdotool", {"windowactivate", "--sync", window_id});
  // Tools, then up from its first item to its last, "Options ...".
  session_.Run("xdotool", {"key", "alt+t"});
  QThread::msleep(300);  // the menu opens
  session_.Run("xdotool", {"key", "Up", "Return"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !session_.WindowNamed("Options").isEmpty(); }))
      << "no Options dialog";
  Terminate(*program);
  EXPECT_EQ(session_.Setting("&H001E"), "1");
  EXPECT_FALSE(session_.Setting("Width").isEmpty());
}

// Categories made and renamed from the keyboard in the tree are in the store
// and in the tree the next start shows.
TEST_F(ProgramTest, NewCategoryAndRenameFromTheKeyboardLastAcrossARestart) {
  QString window_id;
  auto program = StartAndWaitForWindow(&window_id);
  const auto xdotool = [&](const QStringList& arguments) { session_.Run("xdotool", arguments); };
  // Waits for the name dialog and makes it the active window, so that what
  // is typed next reaches it and not the window behind it.
  const auto wait_for_dialog = [&] {
    QString dialog;
    if (!DesktopSession::WaitFor([&] {
          dialog = session_.Run("xdotool", {"search", "--onlyvisible", "--name", "^Category Edit$"})
                       .section('\n', 0, 0);
          return !dialog.isEmpty();
        })) {
      return false;
    }
    session_.Run("xdotool", {"windowactivate", "--sync", dialog});
    const bool active = DesktopSession::WaitFor(
        [&] { return session_.Run("xdotool", {"getactivewindow"}) == dialog; });
    QThread::msleep(200);  // the dialog handles its activation
    return active;
  };
  xdotool({"windowactivate", "--sync", window_id});
  // The tree runs down the window's left side; a click below its nodes
  // gives it the focus and keeps the default category selected.
  xdotool({"mousemove", "--window", window_id, "12", "300", "click", "1"});
  xdotool({"key", "ctrl+Insert"});
  ASSERT_TRUE(wait_for_dialog()) << "no name dialog after Ctrl+Ins";
  xdotool({"type", "--delay", "30", "Work"});
  xdotool({"key", "Return"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    return session_.Sql("SELECT COUNT(*) FROM CATEGORIES WHERE CatName='Work';") == "1";
  }));
  // The new category is the first child of the (opened) default category.
  xdotool({"key", "Down", "F2"});
  ASSERT_TRUE(wait_for_dialog()) << "no name dialog after F2";
  xdotool({"key", "End", "2", "Return"});
  EXPECT_TRUE(DesktopSession::WaitFor([&] {
    return session_.Sql("SELECT CatName, PurgeOpts FROM CATEGORIES WHERE CatName LIKE 'Work%';") ==
           "Work2|N00000";
  }));
  Terminate(*program);

  // The tree kept in the store names it (UTF-16 in the snapshot).
  const QString work2 = "0057006F0072006B0032";
  EXPECT_TRUE(session_.Sql("SELECT hex(DATA) FROM CATS;").contains(work2));
  program = StartAndWaitForWindow();
  Terminate(*program);
  EXPECT_TRUE(session_.Sql("SELECT hex(DATA) FROM CATS;").contains(work2));
}

// A damaged store asks at start whether to set it aside; a termination
// request while that question is open still ends the program at once, and
// the file is left as it was.
TEST_F(ProgramTest, SigtermWhileAStartUpQuestionIsOpenEndsTheProgramAndWritesNothing) {
  const QByteArray damaged = QByteArray("not a clip database\n").repeated(300);
  ASSERT_TRUE(QDir().mkpath(session_.data_home() + "/Scrapwell"));
  {
    QFile file(session_.DatabasePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
  }
  auto program = session_.StartProgram();
  // The question box is a window of the program's own.
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    return !session_.Run("xdotool", {"search", "--onlyvisible", "--name", "^Scrapwell$"}).isEmpty();
  })) << "no question at start";
  Terminate(*program);
  QFile file(session_.DatabasePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), damaged);
}

}  // namespace
}  // namespace scrapwell::e2e
