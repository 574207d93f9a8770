// Moving the clip database to another folder: the copy, the reopened store,
// the old file, "DataDir", and every refusal keeping the old store at work.
#include "clips/data_folder_move.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "clips/clip_session.h"
#include "platform/fake/fake_registry.h"
#include "store/registry_keys.h"
#include "store/schema.h"
#include "store/sql_query.h"
#include "store/store_file.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// Fixture for a live session: a store in the "old" folder with the schema and three clips, an
// empty "new" folder, and a fake registry where the move writes "DataDir".
class DataFolderMoveTest : public TempFolderTest {
 protected:
  // Both folders must exist before the store opens. The schema is created before AddClip because
  // the inserts need CLIPDATA, and the three clips give the count that later checks compare
  // against.
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(PathOf("old")));
    ASSERT_TRUE(QDir().mkpath(PathOf("new")));
    session_.data_folder = PathOf("old");
    session_.store = std::make_unique<ClipStore>(OldFile());
    CreateOrUpgradeSchema(*session_.store, nullptr);
    for (int i = 0; i < 3; ++i) AddClip(QString("clip %1").arg(i));
  }

  // The database path before any move; the refusal and same-folder tests check that the store
  // still points here.
  QString OldFile() { return QDir(PathOf("old")).filePath(kDatabaseFileName); }
  qint64 AddClip(const QString& name) {
    // Inserts through the session's current store, so a call after a move shows which file that
    // store writes to.
    session_.store->ExecSQL("INSERT INTO CLIPDATA (CatID, Name) VALUES (1, ?);", {name});
    return session_.store->LastInsertId();
  }
  // ROWID order lets the lists taken before and after a move be compared as they are.
  QList<qint64> ClipIds() {
    QList<qint64> ids;
    SqlQuery query = session_.store->Query("SELECT ROWID FROM CLIPDATA ORDER BY ROWID;");
    while (query.Next()) ids.append(query.Int64(0));
    return ids;
  }
  // Gives "" when the fake registry holds no "DataDir" value, so an empty result means the move
  // never wrote it.
  QString StoredDataDir() {
    return registry_.ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kDataDirValue)
        .value_or(QString());
  }

  ClipSession session_;
  FakeRegistry registry_;
};

TEST_F(DataFolderMoveTest, TheDatabaseMovesWithEveryClipAndTheStoreWorksOnThere) {
  const QList<qint64> ids = ClipIds();
  // The capture, the list and the other parts keep the store they were given.
  const ClipStore* held = session_.store.get();
  EXPECT_EQ(MoveClipDatabase(session_, PathOf("new"), &registry_), "");
  EXPECT_EQ(session_.store.get(), held);
  // The expected path uses the canonical form of "new", because the store is compared against the
  // resolved folder.
  const QString moved =
      QDir(QFileInfo(PathOf("new")).canonicalFilePath()).filePath(kDatabaseFileName);
  EXPECT_EQ(session_.store->file_path(), moved);
  EXPECT_EQ(ClipIds(), ids);
  EXPECT_FALSE(QFile::exists(OldFile()));
  // The moved file must not be readable by group or others.
  EXPECT_EQ(QFile(moved).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  // The stored value is passed through cleanPath before comparing, so a trailing or doubled
  // separator in what was written does not fail the check.
  EXPECT_EQ(QDir::cleanPath(StoredDataDir()), QFileInfo(PathOf("new")).canonicalFilePath());
  EXPECT_EQ(session_.data_folder, QFileInfo(PathOf("new")).canonicalFilePath());
  // New clips land in the moved file.
  AddClip("after the move");
  EXPECT_EQ(ClipIds().size(), ids.size() + 1);
}

TEST_F(DataFolderMoveTest, RefusalsKeepBothFilesAndTheOldStoreAtWork) {
  ASSERT_TRUE(QDir().mkpath(PathOf("taken")));
  // A file already under the database name; its contents are read back at the end to prove the
  // refusal left it alone.
  WriteFile(QDir(PathOf("taken")).filePath(kDatabaseFileName), "someone else's clips");
  // A copy that cannot be written there (the name it is made under is taken
  // by a folder: unwritable even for the superuser the tests may run as).
  ASSERT_TRUE(
      QDir().mkpath(QDir(PathOf("blocked")).filePath(QString(kDatabaseFileName) + ".part")));
  struct Case {
    QString folder;
    QString reason;  // empty: any reason
  };
  const Case cases[] = {
      {PathOf("taken"), "a clip database is already there"},
      {PathOf("missing"), "the folder does not exist"},
      {PathOf("blocked"), ""},
  };
  // One session serves every case, so each refusal must leave the store usable and unmoved for the
  // next case.
  for (const Case& c : cases) {
    const QString prefix =
        QString("Cannot move the clip database to %1: ").arg(QDir::toNativeSeparators(c.folder));
    const QString message = MoveClipDatabase(session_, c.folder, &registry_);
    // Every message is the prefix with the folder in native separators, followed by a reason that
    // is not empty.
    EXPECT_TRUE(message.startsWith(prefix) && message.size() > prefix.size())
        << message.toStdString();
    if (!c.reason.isEmpty()) {
      EXPECT_EQ(message, prefix + c.reason);
    }
    EXPECT_EQ(session_.store->file_path(), OldFile());
    EXPECT_EQ(ClipIds().size(), 3);
  }
  EXPECT_EQ(ReadFile(QDir(PathOf("taken")).filePath(kDatabaseFileName)), "someone else's clips");
  // The "blocked" case must not leave a database file behind in its folder.
  EXPECT_FALSE(QFile::exists(QDir(PathOf("blocked")).filePath(kDatabaseFileName)));
  EXPECT_TRUE(QFile::exists(OldFile()));
  // No refusal may write "DataDir".
  EXPECT_EQ(StoredDataDir(), "");
  AddClip("still stored");
  EXPECT_EQ(ClipIds().size(), 4);
}

// Three spellings of "old": a symbolic link, a trailing slash, and a path that goes through "new"
// and "..". Each must count as no move and return "".
TEST_F(DataFolderMoveTest, TheSameFolderSpelledAnotherWayIsNoMove) {
  ASSERT_TRUE(QFile::link(PathOf("old"), PathOf("alias")));
  for (const QString& same : {PathOf("alias"), PathOf("old") + "/", PathOf("new") + "/../old"}) {
    EXPECT_EQ(MoveClipDatabase(session_, same, &registry_), "") << same.toStdString();
    EXPECT_TRUE(QFile::exists(OldFile()));
    EXPECT_EQ(session_.store->file_path(), OldFile());
    EXPECT_EQ(ClipIds().size(), 3);
  }
  // No registry write at all proves that none of the spellings was handled as a move.
  EXPECT_EQ(registry_.write_count(), 0);
}

}  // namespace
}  // namespace scrapwell
