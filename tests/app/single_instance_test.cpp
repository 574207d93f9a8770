/*
 * Checks that LocalSocketInstance lets only one instance hold a folder. It walks the candidate
 * folders in order, passes over any folder that others can enter, and turns a later instance's
 * SendActivation into ActivationRequested on the first instance. Every path lies under the
 * fixture's fresh folder. ScopedEnvironment lets one test change the variables that choose the
 * default folders and puts them back afterwards. The last test checks that TerminationSignals
 * turns SIGTERM into a Qt signal.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <csignal>

#include "app/termination_signals.h"
#include "platform/x11/local_socket_instance.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// Puts the named environment variables back as they were when it ends.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(std::initializer_list<const char*> names) {
    // Keeps the value and also whether the variable was set, because qgetenv gives the same empty
    // result for an unset variable and for one set to nothing.
    for (const char* name : names) saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
  }
  ~ScopedEnvironment() {
    for (const Saved& variable : saved_) {
      // An unset variable is removed again rather than set to empty, so a variable that only the
      // test added does not reach later tests.
      if (variable.was_set) {
        qputenv(variable.name, variable.value);
      } else {
        qunsetenv(variable.name);
      }
    }
  }

 private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool was_set;
  };
  std::vector<Saved> saved_;
};

class SingleInstanceTest : public TempFolderTest {
 protected:
  // Stands for a folder another user made: the check refuses a folder that
  // is not this user's alone, whoever owns it.
  static void MakeFolderOthersCanEnter(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path));
    // The owner keeps full rights, and others gain read, write and enter rights, which is enough
    // for the check to refuse the folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther | QFileDevice::WriteOther);
  }
};

TEST_F(SingleInstanceTest, SecondStartFindsTheFirstAndActivatesIt) {
  LocalSocketInstance first({PathOf("run")});
  ASSERT_TRUE(first.Claim());
  // The spy starts after the first claim, so it counts only what the second instance sends.
  QSignalSpy activations(&first, &SingleInstance::ActivationRequested);

  LocalSocketInstance second({PathOf("run")});
  // A false claim means the folder is already held, and the same object can still send the
  // activation.
  EXPECT_FALSE(second.Claim());
  second.SendActivation();
  // wait runs the event loop for up to 2000 ms, which gives the first instance's server time to
  // accept and read the message.
  EXPECT_TRUE(activations.wait(2000));
  EXPECT_EQ(activations.count(), 1);
  // The folder is the user's alone.
  EXPECT_EQ(QFile::permissions(PathOf("run")) & 0x0077, 0);
}

TEST_F(SingleInstanceTest, AnEndedInstanceLeavesNothingThatBlocksTheNextStart) {
  {
    // The block ends this instance before the next claim, so the socket or lock file it leaves
    // behind must not count as a live instance.
    LocalSocketInstance earlier({PathOf("run")});
    ASSERT_TRUE(earlier.Claim());
  }
  LocalSocketInstance next({PathOf("run")});
  EXPECT_TRUE(next.Claim());
}

TEST_F(SingleInstanceTest, OtherTextOnTheSocketDoesNotActivate) {
  LocalSocketInstance first({PathOf("run")});
  ASSERT_TRUE(first.Claim());
  QSignalSpy activations(&first, &SingleInstance::ActivationRequested);
  QLocalSocket stranger;
  // A plain socket joins the claimed folder's socket directly and sends a line that is not the
  // activation message.
  stranger.connectToServer(PathOf("run/instance.sock"));
  ASSERT_TRUE(stranger.waitForConnected(1000));
  stranger.write("hello\n");
  stranger.flush();
  // A quiet 300 ms is taken to mean the line did not activate.
  EXPECT_FALSE(activations.wait(300));
}

TEST_F(SingleInstanceTest, AFolderOthersCanEnterIsPassedOverForTheUsersOwn) {
  MakeFolderOthersCanEnter(PathOf("shared"));
  // "shared" comes first in the list but is refused, so the claim falls to "own", as folder() then
  // shows.
  LocalSocketInstance first({PathOf("shared"), PathOf("own")});
  ASSERT_TRUE(first.Claim());
  EXPECT_EQ(first.folder(), PathOf("own"));
  LocalSocketInstance second({PathOf("shared"), PathOf("own")});
  EXPECT_FALSE(second.Claim());
  EXPECT_FALSE(QFile::exists(PathOf("shared/instance.sock")));
  EXPECT_FALSE(QFile::exists(PathOf("shared/instance.lock")));
}

// Without a runtime folder, a folder another user made first under /tmp must
// not leave this user with two instances that capture every copy twice.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderAFolderPlantedInTmpStillYieldsOneInstance) {
  // All three variables are saved before they change, and they are restored when the test ends.
  const ScopedEnvironment environment({"XDG_RUNTIME_DIR", "TMPDIR", "XDG_DATA_HOME"});
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", QFile::encodeName(PathOf("tmp")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(PathOf("data")));
  ASSERT_TRUE(QDir(folder()).mkdir("tmp"));
  // With XDG_RUNTIME_DIR unset, QDir::tempPath reads TMPDIR, so the planted folder sits in the
  // test's own tmp folder under the per-user name.
  MakeFolderOthersCanEnter(QDir::tempPath() + QString("/scrapwell-%1").arg(getuid()));

  LocalSocketInstance first;
  ASSERT_TRUE(first.Claim());
  LocalSocketInstance second;
  EXPECT_FALSE(second.Claim());
  // A folder under XDG_DATA_HOME proves that the planted /tmp folder was passed over; the streamed
  // path shows where the claim went if it fails.
  EXPECT_TRUE(first.folder().startsWith(PathOf("data") + "/")) << first.folder().toStdString();
}

TEST(TerminationSignalsTest, SigtermArrivesAsASignalOnTheEventLoop) {
  TerminationSignals termination;
  QSignalSpy requested(&termination, &TerminationSignals::TerminationRequested);
  // std::raise delivers SIGTERM to this process at once, and the test passes only if it comes back
  // as TerminationRequested through the event loop within 2000 ms.
  std::raise(SIGTERM);
  EXPECT_TRUE(requested.wait(2000));
}

}  // namespace
}  // namespace scrapwell
