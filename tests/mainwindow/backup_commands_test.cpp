// The backup commands as the menus run them: what the user is told, when the
// exit backup happens, and Pack through its command.
#include "mainwindow/commands/backup_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/schema.h"
#include "support/read_only_file.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// A fixed clock handed to BackupCommands, so the backup folder is predictable: BackupFolder's last
// part is kNow written as year, month, day, hour, minute and second digits.
const QDateTime kNow(QDate(2026, 12, 17), QTime(9, 30, 0));

class BackupCommandsTest : public TempFolderTest {
 protected:
  // The store gets its schema before BackupCommands is built. The two lambdas collect what the
  // user would be told, and the clock always returns kNow.
  void SetUp() override {
    session_.data_folder = folder();
    OpenStore();
    CreateOrUpgradeSchema(*session_.store, nullptr);
    parts_ = std::make_unique<BackupCommands>(BackupCommandsServices{
        session_, commands_, [this](const QString& text) { messages_.append(text); },
        [this](const QString& text) { errors_.append(text); }, [] { return kNow; }});
  }
  void OpenStore() { session_.store = std::make_unique<ClipStore>(PathOf("scrapwell.db3")); }

  // The clock never moves, so every backup in a test targets this one folder. Tests therefore
  // remove it, or block it with a file, between runs.
  QString BackupFolder() const { return PathOf("Backups/20261217093000"); }
  bool BackupMade() const { return QFile::exists(BackupFolder() + "/scrapwell.db3"); }
  qint64 FreePages() {
    SqlQuery query = session_.store->Query("PRAGMA freelist_count;");
    return query.Next() ? query.Int64(0) : -1;
  }

  ClipSession session_;
  CommandSet commands_;
  std::unique_ptr<BackupCommands> parts_;
  QStringList messages_;
  QStringList errors_;
};

TEST_F(BackupCommandsTest, TheMenuBackupNamesTheNewFolderAndAFailureItsReason) {
  // Triggering the action runs the backup through CommandSet, as the menu does.
  commands_[Command::BackupDatabase1].trigger();
  ASSERT_TRUE(BackupMade());
  EXPECT_EQ(messages_,
            QStringList{"Database Files Backed Up to " + QDir::toNativeSeparators(BackupFolder())});
  EXPECT_TRUE(QFileInfo(BackupFolder()).isAbsolute());
  EXPECT_TRUE(errors_.isEmpty());

  // The same second's folder taken by a file: the copy cannot be made.
  messages_.clear();
  ASSERT_TRUE(QDir(BackupFolder()).removeRecursively());
  // A plain file at the folder's path makes the copy fail with the "is not a folder" reason.
  WriteFile(BackupFolder(), "in the way");
  commands_[Command::BackupDatabase1].trigger();
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(errors_, QStringList{"The database could not be backed up: " +
                                 QDir::toNativeSeparators(BackupFolder()) + " is not a folder"});
}

// The exit backup runs only when "Backup" is "1" and the store can take the
// new list; it says nothing when it succeeds.
TEST_F(BackupCommandsTest, TheExitBackupFollowsTheSettingAndNeedsAWritableStore) {
  // Only "1" turns the exit backup on; an empty value, "0" and "True" do not.
  for (const QString& setting : {QString(), QString("0"), QString("True")}) {
    session_.settings.Backup = setting;
    parts_->BackupAtExit();
    EXPECT_FALSE(BackupMade()) << setting.toStdString();
  }

  session_.settings.Backup = "1";
  // The store is closed before its file is protected, so reopening sees the file as read-only.
  session_.store.reset();
  {
    ReadOnlyFile protect(PathOf("scrapwell.db3"));
    // Where the file cannot be made read-only, the read-only case is skipped and the rest still
    // runs.
    if (protect.ok()) {
      OpenStore();
      ASSERT_TRUE(session_.store->read_only());
      parts_->BackupAtExit();
      EXPECT_FALSE(BackupMade()) << "read-only store";
      session_.store.reset();
    }
  }
  // session_.store is null here, and BackupAtExit must handle that without making a backup.
  parts_->BackupAtExit();  // no store at all
  EXPECT_FALSE(BackupMade()) << "no store";

  OpenStore();
  parts_->BackupAtExit();
  EXPECT_TRUE(BackupMade());
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_TRUE(errors_.isEmpty());

  // A failing exit backup is shown.
  ASSERT_TRUE(QDir(BackupFolder()).removeRecursively());
  WriteFile(BackupFolder(), "in the way");
  parts_->BackupAtExit();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].startsWith("The database could not be backed up: "));
}

TEST_F(BackupCommandsTest, PackLeavesNoFreePagesAndSaysNothing) {
  std::vector<qint64> clips;
  // Twenty 8000-byte clips whose blobs are then deleted leave free pages in the file. Pack must
  // reclaim all of them without a message.
  for (int i = 0; i < 20; ++i) {
    clips.push_back(InsertClip(*session_.store, {1, "clip", 8000, "", "", "Text", "", ""},
                               QByteArray(8000, 'x')));
  }
  for (qint64 clip : clips) session_.store->ExecSQL("DELETE FROM BLOBS WHERE ClipID=?", {clip});
  ASSERT_GT(FreePages(), 0);
  commands_[Command::PackDatabase1].trigger();
  EXPECT_EQ(FreePages(), 0);
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_TRUE(errors_.isEmpty());
}

}  // namespace
}  // namespace scrapwell
