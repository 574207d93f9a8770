/*
 * Exercises ClipStore against a real SQLite file in a per-test temporary folder: settings, clip
 * rows, multi-statement execution, queries that record failures instead of raising them, clip
 * payloads, the category tree snapshot, locking, reopening and secure deletion. Each test starts
 * from a fresh store whose schema the fixture has already created. Tests that must inspect or
 * damage the file on disk, or reopen it, first reset store_ so its connections are closed. Several
 * tests hold locks from a second SQLite connection or a sqlite3 shell process to check how the
 * store's statement and payload connections wait, retry and report.
 */
#include "store/clip_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <thread>

#include "store/schema.h"
#include "store/transaction.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class ClipStoreTest : public TempFolderTest {
 protected:
  // The store must exist before CreateOrUpgradeSchema runs on it, so every test body finds the
  // tables already in place.
  void SetUp() override {
    store_ = std::make_unique<ClipStore>(db_path());
    CreateOrUpgradeSchema(*store_, nullptr);
  }
  // The one file that the fixture's store, the tests' extra connections, copies and reopened
  // stores all point at.
  QString db_path() const { return PathOf("scrapwell.db3"); }
  ClipStore& store() { return *store_; }

  // Held through a pointer so a test can reset it to close the file, or replace it with a store
  // opened under other conditions.
  std::unique_ptr<ClipStore> store_;
};

// Texts that would break a statement if they were ever pasted into SQL.
const QString kAwkwardTexts[] = {
    "",
    "plain",
    "say \"hello\"",
    "it's O'Brien's",
    "a; DROP TABLE CLIPDATA; --",
    "Grüße, 日本語, emoji 😀",
    "line one\r\nline two\ttab",
};

TEST_F(ClipStoreTest, SettingsRoundTripAwkwardTextsAndKeepOneRowPerName) {
  // A setting that was never written reads as an empty string, not as a failure.
  EXPECT_EQ(store().GetSetting("NeverWritten"), "");
  for (const QString& text : kAwkwardTexts) {
    const QString name = "name " + text;
    // Writing "first" and then the text checks that a second SetSetting replaces the row instead
    // of adding one; the count below must stay 1.
    store().SetSetting(name, "first");
    store().SetSetting(name, text);
    EXPECT_EQ(store().GetSetting(name), text) << text.toStdString();
    SqlQuery count = store().Query("SELECT COUNT(*) FROM SETTINGS WHERE NAME=?", {name});
    ASSERT_TRUE(count.Next());
    EXPECT_EQ(count.Int64(0), 1) << text.toStdString();
  }
  // CLIPDATA still exists after a text carrying DROP TABLE was stored, so the texts were bound as
  // values and not spliced into the SQL.
  SqlQuery tables = store().Query("SELECT COUNT(*) FROM sqlite_master WHERE name='CLIPDATA'");
  ASSERT_TRUE(tables.Next());
  EXPECT_EQ(tables.Int64(0), 1);
}

TEST_F(ClipStoreTest, ClipNamesAndNotesRoundTripAsBoundText) {
  for (const QString& text : kAwkwardTexts) {
    store().ExecSQL("INSERT INTO CLIPDATA (CatID, Name, Notes) VALUES (?,?,?)", {7, text, text});
    // LastInsertId gives the rowid of the INSERT just run, so it must be read before any other
    // insert on the store.
    const qint64 id = store().LastInsertId();
    SqlQuery query = store().Query("SELECT Name, Notes, CatID FROM CLIPDATA WHERE ROWID=?", {id});
    ASSERT_TRUE(query.Next());
    // Column names are looked up without regard to case: "name", "NOTES" and "CatId" all find
    // their columns, and an unknown name gives -1.
    EXPECT_EQ(query.Text(ColumnByName(query, "name")), text);
    EXPECT_EQ(query.Text(ColumnByName(query, "NOTES")), text);
    EXPECT_EQ(query.Int64(ColumnByName(query, "CatId")), 7);
    EXPECT_EQ(ColumnByName(query, "Missing"), -1);
  }
}

TEST_F(ClipStoreTest, ExecSqlRunsEveryStatementAndKeepsThoseBeforeAFailure) {
  // Parameters are used across the statements in order: the first INSERT takes "one" and "1", the
  // second "two" and "2". The comment after the last semicolon must not count as a further
  // statement.
  store().ExecSQL(
      "INSERT INTO SETTINGS (NAME, VALUE) VALUES (?,?);\n"
      "INSERT INTO SETTINGS (NAME, VALUE) VALUES (?,?); -- trailing comment",
      {"one", "1", "two", "2"});
  EXPECT_EQ(store().GetSetting("one"), "1");
  EXPECT_EQ(store().GetSetting("two"), "2");

  try {
    // The first statement succeeds and the second fails on a missing table; the message has the
    // form "SQLite Error <code> - <text>".
    store().ExecSQL("INSERT INTO SETTINGS (NAME, VALUE) VALUES (?,?); INSERT INTO NOPE VALUES (1);",
                    {"three", "3"});
    FAIL() << "no error raised";
  } catch (const StoreError& error) {
    EXPECT_EQ(error.message(), "SQLite Error 1 - no such table: NOPE");
  }
  // Earlier statements are not rolled back when a later one fails.
  EXPECT_EQ(store().GetSetting("three"), "3") << "statement before the failure was lost";
}

TEST_F(ClipStoreTest, QueriesNeverRaise) {
  // A statement that cannot be prepared still yields a query object; Next returns false and the
  // accessors return empty text and zero.
  SqlQuery broken = store().Query("SELECT FROM WHERE");
  EXPECT_FALSE(broken.IsPrepared());
  EXPECT_FALSE(broken.Next());
  EXPECT_EQ(broken.Text(0), "");
  EXPECT_EQ(broken.Int64(0), 0);

  // NULL columns read as 0 and as an empty string, and Next returns false after the single row.
  SqlQuery nulls = store().Query("SELECT NULL, NULL");
  ASSERT_TRUE(nulls.Next());
  EXPECT_EQ(nulls.Int64(0), 0);
  EXPECT_EQ(nulls.Text(1), "");
  EXPECT_FALSE(nulls.Next());
}

// A read that cannot be done reads as no rows but says so; an empty result
// is no failure.
TEST_F(ClipStoreTest, FailedReadsAreRecordedOnTheQuery) {
  // The 100 inserts run in one transaction; names cycle through the letters with i % 26, so i = 27
  // gives a row of 'b'.
  InTransaction(store(), [&] {  // a table of several pages
    for (int i = 0; i < 100; ++i) {
      store().ExecSQL("INSERT INTO CLIPDATA (Name) VALUES (?)",
                      {QString(100, QChar('a' + i % 26))});
    }
  });
  // No rowid is negative here, so this is an empty result, which must not be flagged: failed() is
  // false and error() is empty.
  SqlQuery empty = store().Query("SELECT Name FROM CLIPDATA WHERE ROWID<0");
  EXPECT_FALSE(empty.Next());
  EXPECT_FALSE(empty.failed());
  EXPECT_EQ(empty.error().toStdString(), "");

  SqlQuery broken = store().Query("SELECT FROM WHERE");
  EXPECT_FALSE(broken.Next());
  EXPECT_TRUE(broken.error().startsWith("SQLite Error 1 - ")) << broken.error().toStdString();

  {
    // Another program holds the file past the wait.
    sqlite3* other = nullptr;
    // A second connection to the same file takes an exclusive lock that it keeps until COMMIT.
    ASSERT_EQ(sqlite3_open(db_path().toUtf8(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Shortens the wait on the store's statement connection to 20 ms, so the read gives up
    // quickly.
    sqlite3_busy_timeout(store().statement_handle(), 20);
    SqlQuery locked = store().Query("SELECT Name FROM CLIPDATA");
    EXPECT_FALSE(locked.Next());
    EXPECT_TRUE(locked.failed());
    EXPECT_EQ(locked.error().toStdString(), "SQLite Error 5 - database is locked");
    // The recorded error survives moving the query object.
    SqlQuery moved = std::move(locked);
    EXPECT_EQ(moved.error().toStdString(), "SQLite Error 5 - database is locked");
    // The lock is released before leaving the block so the later steps can open and rewrite the
    // file.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }

  // A damaged page of the table.
  qint64 root_page = 0;
  qint64 page_size = 0;
  {
    // Pages are numbered from 1, so page n starts at byte (n - 1) * page_size; for example, root
    // page 2 with 4096-byte pages starts at byte 4096.
    SqlQuery root = store().Query(
        "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
        "WHERE name='CLIPDATA'");
    ASSERT_TRUE(root.Next());
    root_page = root.Int64(0);
    page_size = root.Int64(1);
  }
  // The store is closed before the file is rewritten behind its back.
  store_.reset();
  QFile file(db_path());
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek((root_page - 1) * page_size));
  // Overwrites the whole root page of CLIPDATA with one repeated byte.
  file.write(QByteArray(page_size, '\xA5'));
  file.close();
  // A fresh store opens the damaged file, so no page of the old connection's cache hides the
  // damage.
  ClipStore damaged(db_path());
  SqlQuery read = damaged.Query("SELECT Name FROM CLIPDATA");
  EXPECT_FALSE(read.Next());
  EXPECT_EQ(read.error().toStdString(), "SQLite Error 11 - database disk image is malformed");
}

TEST_F(ClipStoreTest, PayloadsRoundTripAtTheEdgesOfSize) {
  // 50 MiB is divisible by 4, so fillRange's size / 4 32-bit words cover the whole buffer; the
  // fixed seed makes the data repeatable.
  QByteArray large(50 * 1024 * 1024, Qt::Uninitialized);
  QRandomGenerator generator(42);
  generator.fillRange(reinterpret_cast<quint32*>(large.data()), large.size() / 4);
  // The payloads are empty, a single zero byte, one character, text with quotes and a semicolon,
  // and the large buffer.
  const QByteArray payloads[] = {QByteArray(), QByteArray("\0", 1), QByteArray("x"),
                                 QByteArray("{\\rtf1 it's \"quoted\"; }"), large};
  // The pre-increment gives ids 101 to 105, so the large payload ends under 105, which the reopen
  // check reads.
  qint64 clip_id = 100;
  for (const QByteArray& payload : payloads) {
    ++clip_id;
    store().StoreClipPayload(payload, clip_id);
    const QByteArray loaded = store().LoadClipPayload(clip_id);
    EXPECT_EQ(loaded.size(), payload.size());
    EXPECT_TRUE(loaded == payload) << "payload of " << payload.size() << " bytes changed";
    // Its beginning alone, as the viewer reads a large clip.
    const ClipStore::PayloadStart start = store().LoadClipPayloadStart(clip_id, 1000);
    EXPECT_EQ(start.size, payload.size());
    EXPECT_EQ(start.bytes, payload.left(1000));
  }
  // Reopened from the file, not from any cache.
  store_.reset();
  ClipStore reopened(db_path());
  EXPECT_TRUE(reopened.LoadClipPayload(clip_id) == large);
}

// While it lives, every new connection starts with secure delete off, as
// with a SQLite built without it on by default. (Debian's is built with it
// on, which would leave the store's own setting untested.)
class SecureDeleteOffByDefault {
 public:
  // sqlite3_auto_extension runs SwitchOff on each connection opened afterwards in this process;
  // the destructor cancels it, so later tests open connections as usual.
  SecureDeleteOffByDefault() { sqlite3_auto_extension(EntryPoint()); }
  ~SecureDeleteOffByDefault() { sqlite3_cancel_auto_extension(EntryPoint()); }

 private:
  static int SwitchOff(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_exec(db, "PRAGMA secure_delete=OFF", nullptr, nullptr, nullptr);
  }
  // SQLite takes extension entry points in this generic form.
  static void (*EntryPoint())() { return reinterpret_cast<void (*)()>(&SwitchOff); }
};

TEST_F(ClipStoreTest, DeletedPayloadIsNotLeftReadableInTheFile) {
  const SecureDeleteOffByDefault secure_delete_off;
  // The fixture's store was opened before the guard existed, so it is replaced to get connections
  // that start with secure delete off.
  store_ = std::make_unique<ClipStore>(db_path());
  const QByteArray secret = "hunter2-correct-horse-battery-staple";
  const QByteArray replaced = "replaced-by-an-edit-payload-text";
  const qint64 edited = 2;
  // Clip 1 is later deleted by SQL and clip 2 is overwritten by ReplaceClipPayload, covering both
  // ways a payload can leave the file.
  store().StoreClipPayload(secret, 1);
  store().StoreClipPayload(replaced, edited);
  store().ExecSQL("INSERT INTO SETTINGS (NAME, VALUE) VALUES (?,?)",
                  {"pw", "s3cr3t-setting-value"});
  // One of each connection's deletes: the statement connection's and the
  // payload connection's.
  store().ExecSQL("DELETE FROM BLOBS WHERE ClipID=?; DELETE FROM SETTINGS WHERE NAME=?", {1, "pw"});
  // Replacing a payload must not leave the old bytes behind either.
  store().ReplaceClipPayload("new", edited);
  store_.reset();  // close, so everything is on disk
  const QByteArray file = ReadFile(db_path());
  EXPECT_FALSE(file.contains(secret));
  EXPECT_FALSE(file.contains(replaced));
  EXPECT_FALSE(file.contains(QString("s3cr3t-setting-value").toUtf8()));
  // The setting is also searched for as UTF-16 code units in host byte order, in case the database
  // stores text in that encoding.
  const QString utf16 = "s3cr3t-setting-value";
  EXPECT_FALSE(
      file.contains(QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2)));
}

TEST_F(ClipStoreTest, ClipWithoutPayloadRowLoadsEmpty) {
  // A clip with no payload row loads as empty bytes with size 0, not as an error.
  EXPECT_TRUE(store().LoadClipPayload(12345).isEmpty());
  const ClipStore::PayloadStart start = store().LoadClipPayloadStart(12345, 1000);
  EXPECT_TRUE(start.bytes.isEmpty());
  EXPECT_EQ(start.size, 0);
}

TEST_F(ClipStoreTest, CategoryTreeSnapshotKeepsAtMostOneRow) {
  // No snapshot yet gives no value at all, which is distinct from an empty tree.
  EXPECT_FALSE(store().LoadCategoryTreeBlob().has_value());
  store().SaveCategoryTree("first");
  // The explicit length of 11 keeps the embedded zero byte; without it the array would stop at the
  // NUL.
  store().SaveCategoryTree(QByteArray("second\0tree", 11));
  EXPECT_EQ(store().LoadCategoryTreeBlob(), QByteArray("second\0tree", 11));
  // Two saves leave exactly one row in CATS.
  SqlQuery count = store().Query("SELECT COUNT(*) FROM CATS");
  ASSERT_TRUE(count.Next());
  EXPECT_EQ(count.Int64(0), 1);
}

// Holds an exclusive lock on the file from another process (the sqlite3
// command-line shell) until Release().
class ForeignLock {
 public:
  // The shell runs its input in order, so "locked" is only printed once BEGIN EXCLUSIVE has taken
  // the lock; the loop reads output until that word arrives.
  explicit ForeignLock(const QString& path) {
    shell_.start("sqlite3", {path});
    EXPECT_TRUE(shell_.waitForStarted()) << "sqlite3 shell is missing";
    shell_.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    while (!shell_.readAllStandardOutput().contains("locked")) {
      EXPECT_TRUE(shell_.waitForReadyRead(5000)) << "lock was not taken";
    }
  }
  // Commits, quits and closes the shell's input, then waits up to 5 s for it to exit so the file
  // is free for the next test.
  ~ForeignLock() {
    shell_.write("COMMIT;\n.quit\n");
    shell_.closeWriteChannel();
    shell_.waitForFinished(5000);
  }

 private:
  QProcess shell_;
};

TEST_F(ClipStoreTest, LockedDatabaseIsRetriedThenReported) {
  // The payload connection is opened before the lock, so the test measures the retries of an open
  // connection and not the failure to open one.
  store().StoreClipPayload("before", 1);  // payload connection already open
  ForeignLock lock(db_path());

  QElapsedTimer timer;
  timer.start();
  try {
    // Every try meets the exclusive lock, so the store gives up with SQLite's busy code 5.
    store().StoreClipPayload("while locked", 2);
    FAIL() << "locked write reported success";
  } catch (const StoreError& error) {
    EXPECT_EQ(error.message(), "SQLite Error 5 - database is locked");
  }
  // Seven pauses between eight tries.
  EXPECT_GE(timer.elapsed(), (ClipStore::kPayloadTries - 1) * ClipStore::kPayloadRetryPauseMs);
}

TEST_F(ClipStoreTest, ShortLockIsWaitedOut) {
  store().StoreClipPayload("before", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_path().toUtf8(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The other connection commits after 25 ms; the store's write has to outlast that wait instead
  // of throwing.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_NO_THROW(store().StoreClipPayload("after a short wait", 2));
  // Joining before closing ensures the thread has finished with the handle.
  release.join();
  sqlite3_close(other);
  EXPECT_EQ(store().LoadClipPayload(2), "after a short wait");
}

// Another program reading the file while a clip is stored: the write waits
// for the reader instead of failing (which would lose the copy).
TEST_F(ClipStoreTest, WritesWaitForAReaderOfAnotherConnection) {
  store().StoreClipPayload("before", 1);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(db_path().toUtf8(), &reader), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM CLIPDATA;", nullptr, nullptr, nullptr),
      SQLITE_OK);  // holds a shared lock until COMMIT
  // The reader holds its shared lock for 400 ms; both the statement connection's insert and the
  // payload connection's store must wait that long without throwing.
  std::thread finish_reading([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_NO_THROW(store().ExecSQL("INSERT INTO CLIPDATA (Name) VALUES (?)", {"during a read"}));
  EXPECT_NO_THROW(store().StoreClipPayload("also during a read", 2));
  finish_reading.join();
  sqlite3_close(reader);
  EXPECT_EQ(store().LoadClipPayload(2), "also during a read");
}

TEST_F(ClipStoreTest, PayloadConnectionNeverCreatesAMissingFile) {
  // The file is removed while the store is open and before its payload connection has ever been
  // opened, so StoreClipPayload has to open it.
  ASSERT_TRUE(QFile::remove(db_path()));
  try {
    store().StoreClipPayload("lost?", 1);
    FAIL() << "no error";
  } catch (const StoreError& error) {
    EXPECT_EQ(error.message(), "Cannot open file " + db_path());
  }
  // The failed open must not have created a new empty database under the old path.
  EXPECT_FALSE(QFile::exists(db_path()));
}

TEST_F(ClipStoreTest, ReopenGoesOverToACopyAndAMissingFileLeavesTheStoreAsItWas) {
  store().SetSetting("where", "first");
  // Opening the payload connection first means Reopen has to move it as well as the statement
  // connection.
  store().StoreClipPayload("payload before", 1);  // the payload connection is open
  const QString missing = PathOf("missing.db3");
  // A missing target throws, is not created, keeps file_path unchanged and leaves the store
  // writable, as the next SetSetting shows.
  EXPECT_THROW(store().Reopen(missing), StoreError);
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_EQ(store().file_path(), db_path());
  store().SetSetting("where", "still first");

  const QString copy = PathOf("copy.db3");
  // The copy is taken after "still first" and payload 1 were written, so both can be read back
  // after the switch.
  ASSERT_TRUE(QFile::copy(db_path(), copy));
  store().Reopen(copy);
  EXPECT_EQ(store().file_path(), copy);
  store().SetSetting("where", "copy");
  store().StoreClipPayload("payload after", 2);
  EXPECT_EQ(store().LoadClipPayload(1), "payload before");
  EXPECT_EQ(store().LoadClipPayload(2), "payload after");
  // The first file no longer changes.
  EXPECT_EQ(ClipStore(db_path()).GetSetting("where"), "still first");
  EXPECT_EQ(ClipStore(copy).GetSetting("where"), "copy");
}

TEST_F(ClipStoreTest, FailedPayloadWriteLeavesNoHalfWrittenRow) {
  // Shrinks every reserved payload behind the store's back, so the content
  // write that follows the reservation fails.
  store().ExecSQL(
      "CREATE TRIGGER shrink AFTER INSERT ON BLOBS BEGIN "
      "UPDATE BLOBS SET ITEM=x'00' WHERE rowid=NEW.rowid; END;");
  // The trigger shrinks the reserved item right after its insert, so writing the content fails;
  // the store must then remove the reserved row, leaving a count of 0.
  EXPECT_THROW(store().StoreClipPayload("content", 9), StoreError);
  SqlQuery rows = store().Query("SELECT COUNT(*) FROM BLOBS WHERE ClipID=?", {9});
  ASSERT_TRUE(rows.Next());
  EXPECT_EQ(rows.Int64(0), 0) << "a reserved row without its content was kept";
}

}  // namespace
}  // namespace scrapwell
