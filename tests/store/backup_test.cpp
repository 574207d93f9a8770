// Backups of the clip database into <data folder>/Backups with the list
// "BakFiles" that keeps their number, and packing, on a real store in a
// temporary folder.
#include "store/backup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "store/category_statements.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/rule_records.h"
#include "store/schema.h"
#include "support/read_only_file.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

constexpr qint64 kInbox = 1;
const QDateTime kFirstBackup(QDate(2026, 12, 17), QTime(9, 30, 0));

// Backup number `index` is made `index` minutes after the first.
QDateTime BackupTime(int index) { return kFirstBackup.addSecs(60 * index); }
QString StampOf(int index) { return BackupTime(index).toString("yyyyMMddHHmmss"); }
QString EntryOf(int index) { return "\\Backups\\" + StampOf(index); }

// The list as the program stores it: each entry followed by CR LF.
QString ListOf(const QStringList& entries) {
  QString text;
  for (const QString& entry : entries) text += entry + "\r\n";
  return text;
}

// The rows `sql` reads from the database file at `path`, opened read-only
// with SQLite itself; each row's columns joined by '|'.
QStringList RowsOf(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  QStringList rows;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return {"<cannot open>"};
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    rows.append(QString("<error: %1>").arg(sqlite3_errmsg(db)));
  }
  while (statement && sqlite3_step(statement) == SQLITE_ROW) {
    QStringList columns;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      columns.append(
          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
    }
    rows.append(columns.join('|'));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// What PackDatabase must keep and a backup must hold: every clip with its id
// and payload, every category, setting and rule.
constexpr const char* kContentQueries[] = {
    "SELECT ROWID, CatID, Name, Size, Date, Type FROM CLIPDATA ORDER BY ROWID",
    "SELECT ClipID, hex(ITEM) FROM BLOBS ORDER BY ClipID",
    "SELECT ROWID, ParentID, CatName, PurgeOpts FROM CATEGORIES ORDER BY ROWID",
    // The list of backups changes after each copy is made.
    "SELECT NAME, VALUE FROM SETTINGS WHERE NAME<>'BakFiles' ORDER BY NAME",
    "SELECT * FROM RULES ORDER BY Name",
};

QStringList ContentOf(const QString& path) {
  QStringList content;
  for (const char* sql : kContentQueries) content += RowsOf(path, sql);
  return content;
}

int ModeOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The data folder is a sub-folder of the test's folder, so a path that
// climbs out of it still lands where the test can look.
class BackupTest : public TempFolderTest {
 public:
  using TempFolderTest::ReadFile;
  using TempFolderTest::WriteFile;

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    store_ = std::make_unique<ClipStore>(LivePath());
    CreateOrUpgradeSchema(*store_, nullptr);
    for (int i = 0; i < 3; ++i) AddClip(QString("clip %1").arg(i), QByteArray(2000, char('a' + i)));
  }

  ClipStore& store() { return *store_; }
  QString DataFolder() const { return PathOf("data"); }
  QString LivePath() const { return DataFolder() + "/scrapwell.db3"; }
  QString BackupsFolder() const { return DataFolder() + "/Backups"; }
  QString FolderOf(int index) const { return BackupsFolder() + "/" + StampOf(index); }
  QString CopyOf(int index) const { return FolderOf(index) + "/scrapwell.db3"; }
  QString List() { return store().GetSetting("BakFiles"); }

  qint64 AddClip(const QString& name, const QByteArray& payload) {
    return InsertClip(store(),
                      {kInbox, name, payload.size(), "12/17/2026 09:00:00", "", "Text", "", ""},
                      payload);
  }
  BackupResult Backup(int index, int num_baks = 3) {
    return BackupDatabase(store(), DataFolder(), BackupTime(index), num_baks);
  }
  // `count` backups made one after the other, each of which must succeed.
  void MakeBackups(int count, int num_baks) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(Backup(i, num_baks).ok()) << i;
  }

  std::unique_ptr<ClipStore> store_;
};

TEST_F(BackupTest, TheCopyHoldsTheLiveRowsIsCheckedAndOnlyTheUserMayReadIt) {
  const BackupResult result = Backup(0);
  ASSERT_TRUE(result.ok()) << result.error.toStdString();
  EXPECT_EQ(result.entry, "\\Backups\\20261217093000");
  EXPECT_EQ(result.folder, QFileInfo(DataFolder()).absoluteFilePath() + "/Backups/20261217093000");
  EXPECT_EQ(RowsOf(CopyOf(0), "PRAGMA integrity_check"), QStringList{"ok"});
  EXPECT_EQ(RowsOf(CopyOf(0), "SELECT COUNT(*) FROM CLIPDATA"), QStringList{"3"});
  EXPECT_EQ(ContentOf(CopyOf(0)), ContentOf(LivePath()));
  EXPECT_EQ(List(), "\\Backups\\20261217093000\r\n");

  EXPECT_EQ(ModeOf(BackupsFolder()), 0700);
  EXPECT_EQ(ModeOf(FolderOf(0)), 0700);
  EXPECT_EQ(ModeOf(CopyOf(0)), 0600);
  // Nothing but the copy is left in its folder (no temporary file).
  EXPECT_EQ(QDir(FolderOf(0)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"scrapwell.db3"});
}

// How the list keeps the newest backups: one backup a minute, with the
// NumBaks of each; the first backup's folder may be changed before the last.
struct RotationCase {
  const char* name;
  std::vector<int> num_baks;
  enum { kUntouched, kForeignFile, kRemoved } first_folder = kUntouched;
  // The backups the list names afterwards, by index; only their copies are
  // left.
  std::vector<int> listed;
};

void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.name; }

class BackupRotationTest : public BackupTest, public testing::WithParamInterface<RotationCase> {};

TEST_P(BackupRotationTest, KeepsTheNewestNumBaksAndDeletesOnlyTheirOwnFiles) {
  const RotationCase& c = GetParam();
  const int count = int(c.num_baks.size());
  for (int i = 0; i < count; ++i) {
    if (i == count - 1 && c.first_folder == RotationCase::kForeignFile) {
      WriteFile(FolderOf(0) + "/notes.txt", "mine");
    }
    if (i == count - 1 && c.first_folder == RotationCase::kRemoved) {
      ASSERT_TRUE(QDir(FolderOf(0)).removeRecursively());
    }
    const BackupResult result = Backup(i, c.num_baks[i]);
    ASSERT_TRUE(result.ok()) << i << ": " << result.error.toStdString();
  }

  QStringList expected;
  for (int index : c.listed) expected.append(EntryOf(index));
  EXPECT_EQ(List(), ListOf(expected));
  for (int i = 0; i < count; ++i) {
    const bool listed = std::find(c.listed.begin(), c.listed.end(), i) != c.listed.end();
    EXPECT_EQ(QFile::exists(CopyOf(i)), listed) << i;
    const bool foreign = i == 0 && c.first_folder == RotationCase::kForeignFile;
    EXPECT_EQ(QFileInfo(FolderOf(i)).isDir(), listed || foreign) << i;
  }
  if (c.first_folder == RotationCase::kForeignFile) {
    EXPECT_EQ(ReadFile(FolderOf(0) + "/notes.txt"), "mine");
  }
  EXPECT_EQ(ContentOf(CopyOf(count - 1)), ContentOf(LivePath()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackupRotationTest,
    testing::Values(
        RotationCase{
            "FourthOfThreeDeletesTheFirst", {3, 3, 3, 3}, RotationCase::kUntouched, {1, 2, 3}},
        RotationCase{"LoweredFromFiveToTwo", {5, 5, 5, 5, 5, 2}, RotationCase::kUntouched, {4, 5}},
        RotationCase{
            "AForeignFileKeepsTheFolder", {3, 3, 3, 3}, RotationCase::kForeignFile, {1, 2, 3}},
        RotationCase{"AFolderAlreadyGone", {3, 3, 3, 3}, RotationCase::kRemoved, {1, 2, 3}},
        RotationCase{"ZeroCountsAsOne", {0, 0}, RotationCase::kUntouched, {1}},
        RotationCase{"BelowZeroCountsAsOne", {2, 2, -4}, RotationCase::kUntouched, {2}}),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

// A second backup within the same second replaces the first one's copy: it is
// listed once, and pruning never takes the copy just made.
TEST_F(BackupTest, TwoBackupsInOneSecondAreOneEntryAndTheCopyStays) {
  ASSERT_TRUE(Backup(0, 1).ok());
  AddClip("made in between", "later");
  const BackupResult again = Backup(0, 1);
  ASSERT_TRUE(again.ok()) << again.error.toStdString();
  EXPECT_EQ(List(), ListOf({EntryOf(0)}));
  ASSERT_TRUE(QFile::exists(CopyOf(0)));
  EXPECT_EQ(
      RowsOf(CopyOf(0), "SELECT Name FROM CLIPDATA WHERE ROWID=(SELECT MAX(ROWID) FROM CLIPDATA)"),
      QStringList{"made in between"});
}

// Entries of any other form than "\Backups\" and 14 digits never become a
// path: each is dropped from the list, and nothing it could name is touched.
class HostileListTest : public BackupTest, public testing::WithParamInterface<const char*> {};

TEST_P(HostileListTest, AForeignEntryIsDroppedWithoutTouchingTheDisk) {
  const QString hostile = QString::fromUtf8(GetParam());
  // What a careless reading of the entry (backslashes as separators, the
  // copy's name appended) would delete, wherever that lies in the test's
  // folder: a canary file each, the live database among them.
  const QString naive =
      QDir::cleanPath(DataFolder() + "/" + QString(hostile).replace('\\', '/') + "/scrapwell.db3");
  QStringList canaries = {PathOf("scrapwell.db3"), BackupsFolder() + "/x/scrapwell.db3"};
  if (naive.startsWith(folder() + "/") && naive != LivePath()) canaries.append(naive);
  for (const QString& canary : canaries) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(canary).absolutePath()));
    WriteFile(canary, "canary");
  }
  ASSERT_TRUE(Backup(0).ok());
  store().SetSetting("BakFiles", ListOf({hostile, EntryOf(0)}) + "\r\n");
  const QStringList live = ContentOf(LivePath());

  const BackupResult result = Backup(1, 1);
  ASSERT_TRUE(result.ok()) << result.error.toStdString();
  EXPECT_EQ(List(), ListOf({EntryOf(1)}));
  EXPECT_FALSE(QFile::exists(CopyOf(0)));  // the well-formed old entry went as it should
  for (const QString& canary : canaries) {
    EXPECT_EQ(ReadFile(canary), "canary") << canary.toStdString();
  }
  EXPECT_EQ(ContentOf(LivePath()), live);
  EXPECT_EQ(RowsOf(LivePath(), "PRAGMA integrity_check"), QStringList{"ok"});
}

INSTANTIATE_TEST_SUITE_P(Entries, HostileListTest,
                         testing::Values("", "\\..", "\\Backups\\..\\..", "/etc", "\\Backups\\x",
                                         "\\Backups\\..", "\\Backups\\2026121712000",
                                         "\\Backups\\202612171200001", "\\backups\\20261217120000",
                                         "\\Backups\\20261217120000 ",
                                         "\\Backups\\2026121712000\xd9\xa1",  // an Arabic-Indic 1
                                         "Backups\\20261217120000"));

TEST_F(BackupTest, AFileNamedBackupsIsAnErrorAndNothingChanges) {
  WriteFile(BackupsFolder(), "not a folder");
  store().SetSetting("BakFiles", ListOf({EntryOf(5)}));
  const BackupResult result = Backup(0);
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.error.contains("is not a folder")) << result.error.toStdString();
  EXPECT_EQ(ReadFile(BackupsFolder()), "not a folder");
  EXPECT_EQ(List(), ListOf({EntryOf(5)}));
  EXPECT_EQ(QDir(DataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{"Backups", "scrapwell.db3"}));
}

// Ways the new copy fails, each after two good backups; the failed one would
// keep only one backup.
struct FailureCase {
  const char* name;
  // Prepares the failure; returns false when it cannot be made here.
  std::function<bool(BackupTest& test, const QString& new_folder)> prepare;
  // The new backup's folder is left afterwards (it held something before).
  bool folder_stays;
  // What the reason says.
  const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class BackupFailureTest : public BackupTest, public testing::WithParamInterface<FailureCase> {
 public:
  void TearDown() override { Restore(); }
  // Lifts what `prepare` imposed.
  void Restore() {
    read_only_.reset();
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    unlimited.rlim_cur = unlimited.rlim_max;
    setrlimit(RLIMIT_FSIZE, &unlimited);
    signal(SIGXFSZ, SIG_DFL);
  }

  std::unique_ptr<ReadOnlyFile> read_only_;
};

TEST_P(BackupFailureTest, TheReasonIsReturnedAndTheOldBackupsAndTheListStay) {
  MakeBackups(2, 3);
  const QString list = List();
  const QByteArray first = ReadFile(CopyOf(0));
  const QByteArray second = ReadFile(CopyOf(1));
  ASSERT_EQ(list, ListOf({EntryOf(0), EntryOf(1)}));
  AddClip("big", QByteArray(256 * 1024, 'b'));
  if (!GetParam().prepare(*this, FolderOf(2))) GTEST_SKIP() << "cannot be arranged here";

  const BackupResult result = Backup(2, 1);
  Restore();  // the file size limit must not reach the checks
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.error.contains(GetParam().reason)) << result.error.toStdString();
  EXPECT_EQ(List(), list);
  EXPECT_EQ(ReadFile(CopyOf(0)), first);
  EXPECT_EQ(ReadFile(CopyOf(1)), second);
  EXPECT_EQ(QFileInfo::exists(FolderOf(2)), GetParam().folder_stays);
  EXPECT_FALSE(QFile::exists(CopyOf(2) + ".part"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackupFailureTest,
    testing::Values(FailureCase{"TheFolderNameIsTakenByAFile",
                                [](BackupTest& test, const QString& folder) {
                                  test.WriteFile(folder, "in the way");
                                  return true;
                                },
                                true, "is not a folder"},
                    FailureCase{"TheCopyCannotTakeItsName",
                                [](BackupTest&, const QString& folder) {
                                  return QDir().mkpath(folder + "/scrapwell.db3/occupied");
                                },
                                true, "cannot rename the copy"},
                    // The disk fills up in the middle of the copy: the half-made folder
                    // goes again.
                    FailureCase{"TheDiskFillsUp",
                                [](BackupTest&, const QString&) {
                                  signal(SIGXFSZ, SIG_IGN);
                                  rlimit limit{};
                                  getrlimit(RLIMIT_FSIZE, &limit);
                                  limit.rlim_cur = 64 * 1024;
                                  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
                                },
                                false, "disk"},
                    FailureCase{"TheBackupsFolderIsWriteProtected",
                                [](BackupTest& test, const QString&) {
                                  auto& self = static_cast<BackupFailureTest&>(test);
                                  self.read_only_ =
                                      std::make_unique<ReadOnlyFile>(test.BackupsFolder());
                                  return self.read_only_->ok();
                                },
                                false, "cannot create the folder"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(BackupTest, AReadOnlyStoreGetsItsCopyButKeepsItsListAndEveryBackup) {
  MakeBackups(2, 3);
  store_.reset();
  ReadOnlyFile protect(LivePath());
  if (!protect.ok()) GTEST_SKIP() << "the file cannot be protected here";
  store_ = std::make_unique<ClipStore>(LivePath());
  ASSERT_TRUE(store().read_only());

  const BackupResult result = Backup(2, 1);
  ASSERT_TRUE(result.ok()) << result.error.toStdString();
  EXPECT_EQ(ContentOf(CopyOf(2)), ContentOf(LivePath()));
  EXPECT_EQ(List(), ListOf({EntryOf(0), EntryOf(1)}));
  EXPECT_TRUE(QFile::exists(CopyOf(0)));
  EXPECT_TRUE(QFile::exists(CopyOf(1)));
  store_.reset();
}

TEST_F(BackupTest, PackShrinksTheFileAndKeepsEveryIdCategorySettingAndRule) {
  const qint64 work = CreateCategory(store(), kInbox, "Work");
  CreateCategory(store(), work, "Letters");
  InsertRule(store(), RuleRecord{"Mail", "Window", "Contains", "Mail", "", "", "", "And",
                                 QString::number(work), "0", "", "", ""});
  WriteRuleOrder(store(), {"Mail"});
  store().SetSetting("NumBaks", "4");
  std::vector<qint64> clips;
  for (int i = 0; i < 40; ++i) {
    clips.push_back(AddClip(QString("clip %1").arg(i), QByteArray(20000, char('A' + i % 26))));
  }
  // Every other clip goes: the ids left have gaps that must stay.
  for (size_t i = 0; i < clips.size(); i += 2) {
    store().ExecSQL("DELETE FROM BLOBS WHERE ClipID=?", {clips[i]});
    store().ExecSQL("DELETE FROM CLIPDATA WHERE ROWID=?", {clips[i]});
  }
  const QStringList before = ContentOf(LivePath());
  const qint64 size_before = QFileInfo(LivePath()).size();

  PackDatabase(store());
  EXPECT_LT(QFileInfo(LivePath()).size(), size_before * 2 / 3);
  EXPECT_EQ(ContentOf(LivePath()), before);
  EXPECT_EQ(RowsOf(LivePath(), "PRAGMA integrity_check"), QStringList{"ok"});
}

}  // namespace
}  // namespace scrapwell
