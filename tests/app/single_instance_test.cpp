#include <gtest/gtest.h>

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

class SingleInstanceTest : public TempFolderTest {};

TEST_F(SingleInstanceTest, SecondStartFindsTheFirstAndActivatesIt) {
  LocalSocketInstance first(PathOf("run"));
  ASSERT_TRUE(first.Claim());
  QSignalSpy activations(&first, &SingleInstance::ActivationRequested);

  LocalSocketInstance second(PathOf("run"));
  EXPECT_FALSE(second.Claim());
  second.SendActivation();
  EXPECT_TRUE(activations.wait(2000));
  EXPECT_EQ(activations.count(), 1);
  // The folder is the user's alone.
  EXPECT_EQ(QFile::permissions(PathOf("run")) & 0x0077, 0);
}

TEST_F(SingleInstanceTest, AnEndedInstanceLeavesNothingThatBlocksTheNextStart) {
  {
    LocalSocketInstance earlier(PathOf("run"));
    ASSERT_TRUE(earlier.Claim());
  }
  LocalSocketInstance next(PathOf("run"));
  EXPECT_TRUE(next.Claim());
}

TEST_F(SingleInstanceTest, OtherTextOnTheSocketDoesNotActivate) {
  LocalSocketInstance first(PathOf("run"));
  ASSERT_TRUE(first.Claim());
  QSignalSpy activations(&first, &SingleInstance::ActivationRequested);
  QLocalSocket stranger;
  stranger.connectToServer(PathOf("run/instance.sock"));
  ASSERT_TRUE(stranger.waitForConnected(1000));
  stranger.write("hello\n");
  stranger.flush();
  EXPECT_FALSE(activations.wait(300));
}

TEST_F(SingleInstanceTest, AFolderOthersCanEnterIsNotUsed) {
  ASSERT_TRUE(QDir(folder()).mkdir("shared"));
  QFile::setPermissions(PathOf("shared"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther | QFileDevice::WriteOther);
  LocalSocketInstance instance(PathOf("shared"));
  EXPECT_TRUE(instance.Claim());
  EXPECT_FALSE(QFile::exists(PathOf("shared/instance.sock")));
  EXPECT_FALSE(QFile::exists(PathOf("shared/instance.lock")));
}

TEST(TerminationSignalsTest, SigtermArrivesAsASignalOnTheEventLoop) {
  TerminationSignals termination;
  QSignalSpy requested(&termination, &TerminationSignals::TerminationRequested);
  std::raise(SIGTERM);
  EXPECT_TRUE(requested.wait(2000));
}

}  // namespace
}  // namespace scrapwell
