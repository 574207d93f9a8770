/*
 * Checks how clip records and their payloads are inserted, trashed, deleted and rewritten, and
 * that a write failing part way leaves them consistent. It also checks the clip date text and the
 * typing of dropped files. The record lives in CLIPDATA and the payload in BLOBS, joined by the
 * clip's id. Triggers installed on the connection behind payload_handle make a payload write fail
 * after the record is written. The last fixture kills a forked child inside the payload write,
 * then reopens the file to check that only whole clips remain.
 */
#include "store/clip_records.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "store/clip_date_format.h"
#include "store/clip_date_parser.h"
#include "store/clip_test_store.h"
#include "store/schema.h"

namespace scrapwell {
namespace {

class ClipRecordsTest : public ClipStoreTestBase {
 protected:
  // The size is the payload's byte count, so each record matches its payload.
  qint64 AddClip(qint64 category, const QByteArray& payload, const QString& type = "Text") {
    return InsertClip(
        store(), {category, "name", payload.size(), "03/04/2011 15:04:05", "window", type, "", ""},
        payload);
  }
};

// The date part stays month/day/year in de_DE and en_US alike. Only the time part follows the
// given format, and an invalid QDateTime gives empty text.
TEST(ClipDateFormatTest, MonthDayYearThenTheLongTimeWhateverTheLocale) {
  const QDateTime moment(QDate(2011, 3, 4), QTime(15, 4, 5));
  EXPECT_EQ(ClipDateText(moment, "HH:mm:ss", QLocale("de_DE")), "03/04/2011 15:04:05");
  EXPECT_EQ(ClipDateText(moment, "h:mm:ss AP", QLocale("en_US")), "03/04/2011 3:04:05 PM");
  EXPECT_TRUE(ClipDateText(moment, UserLongTimeFormat()).startsWith("03/04/2011 "));
  EXPECT_EQ(ClipDateText(QDateTime(), "HH:mm:ss"), "");
  // What is written reads back as the same moment.
  for (const char* locale : {"en_US", "de_DE", "fr_FR", "en_GB"}) {
    // Text written with each locale's own long time format must parse back, with no locale
    // argument, to the same date and time.
    const QString text = ClipDateText(moment, UserLongTimeFormat(QLocale(locale)), QLocale(locale));
    EXPECT_EQ(ParseClipDate(text), (ClipMoment{moment.date(), moment.time()}))
        << text.toStdString();
  }
}

// No 't' remains in the user's format, so no time zone is written into clip dates.
TEST(ClipDateFormatTest, LongTimeFormatLosesItsTimeZone) {
  EXPECT_EQ(UserLongTimeFormat(QLocale("en_US")), "h:mm:ss AP");
  EXPECT_EQ(UserLongTimeFormat(QLocale("de_DE")), "HH:mm:ss");
  EXPECT_FALSE(UserLongTimeFormat().contains(u't'));
}

TEST_F(ClipRecordsTest, InsertKeepsRecordAndPayloadApartJoinedById) {
  const QByteArray payload = "{\\rtf1 hello}";
  const qint64 id = InsertClip(
      store(),
      {kInbox, "it's \"quoted\"", 13, "03/04/2011 15:04:05", "Editor", "Text", QString(), "note"},
      payload);
  EXPECT_EQ(store().LoadClipPayload(id), payload);
  // After InsertClip returns, the store's last insert id is the clip's ROWID.
  EXPECT_EQ(store().LastInsertId(), id);
  EXPECT_EQ(Column(id, "Name"), "it's \"quoted\"");
  EXPECT_EQ(Column(id, "Size"), "13");
  EXPECT_EQ(Column(id, "Date"), "03/04/2011 15:04:05");
  EXPECT_EQ(Column(id, "Type"), "Text");
  EXPECT_EQ(Column(id, "Notes"), "note");
  {
    // The null URL QString is stored as a non-NULL value, and BlobFile stays NULL.
    SqlQuery url = store().Query("SELECT URL IS NOT NULL, BlobFile IS NULL FROM CLIPDATA");
    ASSERT_TRUE(url.Next());
    EXPECT_EQ(url.Int64(0), 1);
    EXPECT_EQ(url.Int64(1), 1);
  }

  // The later clip in the same category is the newest; a category with no clips gives no value.
  const qint64 newer = AddClip(kInbox, "x", "Bitmap");
  const std::optional<ClipRef> newest = NewestClipInCategory(store(), kInbox);
  ASSERT_TRUE(newest.has_value());
  EXPECT_EQ(newest->id, newer);
  EXPECT_EQ(newest->type, "Bitmap");
  EXPECT_FALSE(NewestClipInCategory(store(), 99).has_value());
}

// Trashing from another category only sets CatID to the trash id, 2 here, and keeps the notes and
// the payload. Trashing a clip that is already in the trash removes both its record and its
// payload.
TEST_F(ClipRecordsTest, TrashMovesOutsideTheTrashAndDeletesForGoodInsideIt) {
  const qint64 id = AddClip(kInbox, "payload");
  SetClipNotes(store(), id, "note");
  EXPECT_FALSE(TrashHasClips(store(), kTrash));

  EXPECT_EQ(TrashClip(store(), id, kInbox, kTrash), TrashOutcome::kMovedToTrash);
  EXPECT_EQ(Column(id, "CatID"), "2");
  EXPECT_EQ(Column(id, "Notes"), "note");
  EXPECT_EQ(store().LoadClipPayload(id), "payload");
  EXPECT_TRUE(TrashHasClips(store(), kTrash));

  EXPECT_EQ(TrashClip(store(), id, kTrash, kTrash), TrashOutcome::kDeletedForGood);
  EXPECT_EQ(ClipCount(), 0);
  EXPECT_EQ(PayloadCount(), 0);
  EXPECT_FALSE(TrashHasClips(store(), kTrash));
}

TEST_F(ClipRecordsTest, EmptyingTheTrashDeletesEveryTrashedClipAndNothingElse) {
  const qint64 kept = AddClip(kInbox, "kept");
  for (int i = 0; i < 5; ++i) AddClip(kTrash, "trashed");
  // Returns how many clips it deleted: 5 with their payloads, then 0 once the trash is empty,
  // while the inbox clip stays.
  EXPECT_EQ(DeleteTrashedClips(store(), kTrash), 5);
  EXPECT_EQ(ClipCount(), 1);
  EXPECT_EQ(PayloadCount(), 1);
  EXPECT_EQ(store().LoadClipPayload(kept), "kept");
  EXPECT_EQ(DeleteTrashedClips(store(), kTrash), 0);
}

TEST_F(ClipRecordsTest, RewriteReplacesThePayloadAndRecordsSizeAndType) {
  const qint64 id = AddClip(kInbox, "old");
  RewriteClipRecord(store(), id, "brand new", "Text");
  EXPECT_EQ(store().LoadClipPayload(id), "brand new");
  // 9 is the byte length of "brand new". The payload row is replaced rather than added, so only
  // one remains.
  EXPECT_EQ(Column(id, "Size"), "9");
  EXPECT_EQ(PayloadCount(), 1);
}

// Ways a payload write can fail after the clip's record was written, as a
// full disk or a damaged file would make it fail.
struct PayloadFailure {
  const char* name;
  const char* make_it_fail;  // run on the payload connection
};
// Both triggers are TEMP on the payload connection, so only that connection's writes meet them.
// The first refuses the BLOBS insert outright; the second lets it through and then cuts the new
// row's ITEM to one byte.
const PayloadFailure kPayloadFailures[] = {
    {"payload row refused",
     "CREATE TEMP TRIGGER refuse BEFORE INSERT ON BLOBS "
     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"},
    // The reserved row shrinks behind the store's back, so writing the
    // content into it fails.
    {"content write fails",
     "CREATE TEMP TRIGGER refuse AFTER INSERT ON BLOBS "
     "BEGIN UPDATE BLOBS SET ITEM=x'00' WHERE rowid=NEW.rowid; END;"},
};

TEST_F(ClipRecordsTest, InsertWhosePayloadFailsLeavesNoClip) {
  const qint64 kept = AddClip(kInbox, "kept");
  for (const PayloadFailure& failure : kPayloadFailures) {
    SCOPED_TRACE(failure.name);
    ASSERT_EQ(
        sqlite3_exec(store().payload_handle(), failure.make_it_fail, nullptr, nullptr, nullptr),
        SQLITE_OK);
    // For each failure the insert throws, and neither the clip count nor the payload count grows,
    // so the record written before the payload is not kept.
    EXPECT_THROW(AddClip(kInbox, "never stored"), StoreError);
    EXPECT_EQ(ClipCount(), 1) << "a clip row without its payload was kept";
    EXPECT_EQ(PayloadCount(), 1);
    // Dropping the trigger after each case lets the next case, and the final insert, start without
    // it.
    sqlite3_exec(store().payload_handle(), "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
  }
  // Nothing was left open: the next clip goes in whole.
  const qint64 next = AddClip(kInbox, "next");
  EXPECT_EQ(store().LoadClipPayload(next), "next");
  EXPECT_EQ(store().LoadClipPayload(kept), "kept");
  EXPECT_EQ(ClipCount(), 2);
}

// Rewriting a clip (an edit) and append mode's replace: a failure at the
// payload or at the record leaves both as they were.
TEST_F(ClipRecordsTest, RewriteFailingAtAnyStepKeepsTheOldContentAndRecord) {
  struct Failure {
    const char* name;
    const char* make_it_fail;
  };
  const Failure failures[] = {
      {"payload refused", kPayloadFailures[0].make_it_fail},
      // In the file, so whichever connection writes the record meets it.
      {"record refused",
       "CREATE TRIGGER refuse BEFORE UPDATE OF Size ON CLIPDATA "
       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"},
  };
  const std::pair<const char*, std::function<void(qint64)>> rewrites[] = {
      {"rewrite", [&](qint64 id) { RewriteClipRecord(store(), id, "longer new content", "RTF"); }},
      {"append", [&](qint64 id) { ReplaceClipPayloadAndSize(store(), id, "longer new content"); }},
  };
  for (const auto& [rewrite_name, rewrite] : rewrites) {
    for (const Failure& failure : failures) {
      SCOPED_TRACE(std::string(rewrite_name) + ": " + failure.name);
      // Each rewrite form meets each failure on a fresh clip holding "old content", 11 bytes. Once
      // the trigger is dropped, the same rewrite must succeed with Size 18, the length of "longer
      // new content".
      const qint64 id = AddClip(kInbox, "old content");
      ASSERT_EQ(
          sqlite3_exec(store().payload_handle(), failure.make_it_fail, nullptr, nullptr, nullptr),
          SQLITE_OK);
      EXPECT_THROW(rewrite(id), StoreError);
      EXPECT_EQ(store().LoadClipPayload(id), "old content");
      EXPECT_EQ(Column(id, "Size"), "11");
      EXPECT_EQ(Column(id, "Type"), "Text");
      // The same DROP removes the file trigger as well, because it runs on a connection to that
      // file.
      sqlite3_exec(store().payload_handle(), "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
      // The connection is usable afterwards: no transaction was left open.
      rewrite(id);
      EXPECT_EQ(store().LoadClipPayload(id), "longer new content");
      EXPECT_EQ(Column(id, "Size"), "18");
    }
  }
  // The clip and payload row counts must end up equal after all the failures and retries.
  EXPECT_EQ(PayloadCount(), ClipCount());
}

// Drop Files stays only when every CRLF-separated line names an existing file, and a trailing CRLF
// is allowed. One extra line that is not a file, or a missing path, turns it into Text; other
// types are kept whatever the text.
TEST_F(ClipRecordsTest, DropFilesStayOnlyWhileEveryLineNamesAFile) {
  WriteFile(PathOf("a.txt"), "a");
  WriteFile(PathOf("b.txt"), "b");
  const QString both = PathOf("a.txt") + "\r\n" + PathOf("b.txt") + "\r\n";
  EXPECT_EQ(TypeAfterEdit("Drop Files", both), "Drop Files");
  EXPECT_EQ(TypeAfterEdit("Drop Files", both + "not a file"), "Text");
  EXPECT_EQ(TypeAfterEdit("Drop Files", PathOf("gone.txt")), "Text");
  EXPECT_EQ(TypeAfterEdit("RTF", "not a file"), "RTF");
}

// A process killed while it stores a clip leaves the whole clip or nothing.
class ClipInsertCrashTest : public TempFolderTest {
 protected:
  QString db_path() const { return PathOf("crash.db3"); }

  // In a child process: opens the store and inserts a clip of `payload_size`
  // bytes, stopping for good once the payload row is reserved and before its
  // content is written; one byte on `ready_fd` says it got there.
  [[noreturn]] void InsertAndStopInThePayloadWrite(int ready_fd, qint64 payload_size) {
    try {
      ClipStore store(db_path());
      sqlite3* payload_db = store.payload_handle();
      // stop_here gets a pointer to ready_fd as its user data. That pointer stays valid because
      // stop_here pauses forever inside InsertClip, so this frame never returns.
      sqlite3_create_function(
          payload_db, "stop_here", 0, SQLITE_UTF8, &ready_fd,
          [](sqlite3_context* context, int, sqlite3_value**) {
            (void)!write(*static_cast<int*>(sqlite3_user_data(context)), "x", 1);
            for (;;) pause();
          },
          nullptr, nullptr);
      // The trigger exists only on the child's payload connection, so the parent's later store
      // never runs it.
      sqlite3_exec(payload_db,
                   "CREATE TEMP TRIGGER stop AFTER INSERT ON BLOBS BEGIN SELECT stop_here(); END;",
                   nullptr, nullptr, nullptr);
      InsertClip(store,
                 {1, "killed", payload_size, "03/04/2011 15:04:05", "window", "Text", "", ""},
                 QByteArray(payload_size, 'p'));
    } catch (...) {
    }
    // _exit skips destructors and exit handlers, so the child never runs the test framework's
    // teardown in place of the parent.
    _exit(1);  // reached only when the insert did not stop where it should
  }
};

TEST_F(ClipInsertCrashTest, KillDuringThePayloadWriteLeavesNoClipWithoutPayload) {
  {
    ClipStore store(db_path());
    CreateOrUpgradeSchema(store, nullptr);
    // The schema and one "kept" clip are written before the fork, so a whole clip exists for the
    // rollback to leave intact.
    InsertClip(store, {1, "kept", 4, "03/04/2011 15:04:05", "window", "Text", "", ""}, "kept");
  }  // closed: the child opens the file afresh

  // Each side closes the pipe end it does not use, so the only byte the parent can read is the
  // child's ready signal.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    InsertAndStopInThePayloadWrite(ready[1], 4 * 1024 * 1024);
  }
  close(ready[1]);
  pollfd wait_for_child{ready[0], POLLIN, 0};
  // poll waits at most 20 seconds. The child is killed and reaped before any ASSERT, so a failed
  // assertion never leaves it running.
  const bool stopped = poll(&wait_for_child, 1, 20000) == 1;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  ASSERT_TRUE(stopped) << "the child never reached the payload write";
  // WIFSIGNALED separates death by SIGKILL from the _exit(1) path.
  ASSERT_TRUE(WIFSIGNALED(status));

  ClipStore store(db_path());  // its first read rolls the interrupted write back
  SqlQuery check = store.Query("PRAGMA integrity_check");
  ASSERT_TRUE(check.Next());
  EXPECT_EQ(check.Text(0), "ok");
  // Each clip is listed with its count of BLOBS rows, so a clip kept without its payload would
  // show up as "killed:0".
  SqlQuery clips = store.Query(
      "SELECT Name, (SELECT COUNT(*) FROM BLOBS b WHERE b.ClipID=c.ROWID) FROM CLIPDATA c "
      "ORDER BY ROWID");
  std::vector<std::string> seen;  // name:payload rows
  while (clips.Next()) seen.push_back((clips.Text(0) + ":" + clips.Text(1)).toStdString());
  EXPECT_EQ(seen, std::vector<std::string>{"kept:1"});
  // A query error also ends the loop early, so the error is checked after reading.
  EXPECT_FALSE(clips.failed()) << clips.error().toStdString();
}

}  // namespace
}  // namespace scrapwell
