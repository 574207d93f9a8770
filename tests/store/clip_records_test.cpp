#include "store/clip_records.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store/clip_date_format.h"
#include "store/clip_date_parser.h"
#include "store/clip_test_store.h"

namespace scrapwell {
namespace {

class ClipRecordsTest : public ClipStoreTestBase {
 protected:
  qint64 AddClip(qint64 category, const QByteArray& payload, const QString& type = "Text") {
    return InsertClip(store(),
                      {category, "name", payload.size(), "03/04/2011 15:04:05", "window", type, ""},
                      payload);
  }
};

TEST(ClipDateFormatTest, MonthDayYearThenTheLongTimeWhateverTheLocale) {
  const QDateTime moment(QDate(2011, 3, 4), QTime(15, 4, 5));
  EXPECT_EQ(ClipDateText(moment, "HH:mm:ss", QLocale("de_DE")), "03/04/2011 15:04:05");
  EXPECT_EQ(ClipDateText(moment, "h:mm:ss AP", QLocale("en_US")), "03/04/2011 3:04:05 PM");
  EXPECT_TRUE(ClipDateText(moment, UserLongTimeFormat()).startsWith("03/04/2011 "));
  EXPECT_EQ(ClipDateText(QDateTime(), "HH:mm:ss"), "");
  // What is written reads back as the same moment.
  for (const char* locale : {"en_US", "de_DE", "fr_FR", "en_GB"}) {
    const QString text = ClipDateText(moment, UserLongTimeFormat(QLocale(locale)), QLocale(locale));
    EXPECT_EQ(ParseClipDate(text), (ClipMoment{moment.date(), moment.time()}))
        << text.toStdString();
  }
}

TEST(ClipDateFormatTest, LongTimeFormatLosesItsTimeZone) {
  EXPECT_EQ(UserLongTimeFormat(QLocale("en_US")), "h:mm:ss AP");
  EXPECT_EQ(UserLongTimeFormat(QLocale("de_DE")), "HH:mm:ss");
  EXPECT_FALSE(UserLongTimeFormat().contains(u't'));
}

TEST_F(ClipRecordsTest, InsertKeepsRecordAndPayloadApartJoinedById) {
  const QByteArray payload = "{\\rtf1 hello}";
  const qint64 id = InsertClip(
      store(), {kInbox, "it's \"quoted\"", 13, "03/04/2011 15:04:05", "Editor", "Text", QString()},
      payload);
  EXPECT_EQ(store().LoadClipPayload(id), payload);
  EXPECT_EQ(Column(id, "Name"), "it's \"quoted\"");
  EXPECT_EQ(Column(id, "Size"), "13");
  EXPECT_EQ(Column(id, "Date"), "03/04/2011 15:04:05");
  EXPECT_EQ(Column(id, "Type"), "Text");
  {
    SqlQuery url = store().Query("SELECT URL IS NOT NULL, BlobFile IS NULL FROM CLIPDATA");
    ASSERT_TRUE(url.Next());
    EXPECT_EQ(url.Int64(0), 1);
    EXPECT_EQ(url.Int64(1), 1);
  }

  const qint64 newer = AddClip(kInbox, "x", "Bitmap");
  const std::optional<ClipRef> newest = NewestClipInCategory(store(), kInbox);
  ASSERT_TRUE(newest.has_value());
  EXPECT_EQ(newest->id, newer);
  EXPECT_EQ(newest->type, "Bitmap");
  EXPECT_FALSE(NewestClipInCategory(store(), 99).has_value());
}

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
  EXPECT_EQ(Column(id, "Size"), "9");
  EXPECT_EQ(PayloadCount(), 1);
}

TEST_F(ClipRecordsTest, RewriteFailingHalfWayKeepsTheOldContent) {
  const qint64 id = AddClip(kInbox, "old content");
  // Any failure after the old payload's delete, as a full disk would give.
  ASSERT_EQ(sqlite3_exec(store().payload_handle(),
                         "CREATE TEMP TRIGGER refuse BEFORE INSERT ON BLOBS "
                         "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_THROW(RewriteClipRecord(store(), id, "new content", "Text"), StoreError);
  EXPECT_EQ(store().LoadClipPayload(id), "old content");
  EXPECT_EQ(Column(id, "Size"), "11");
  EXPECT_EQ(PayloadCount(), 1);
  // The connection is usable afterwards: no transaction was left open.
  sqlite3_exec(store().payload_handle(), "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
  RewriteClipRecord(store(), id, "new content", "Text");
  EXPECT_EQ(store().LoadClipPayload(id), "new content");
}

TEST_F(ClipRecordsTest, DropFilesStayOnlyWhileEveryLineNamesAFile) {
  WriteFile(PathOf("a.txt"), "a");
  WriteFile(PathOf("b.txt"), "b");
  const QString both = PathOf("a.txt") + "\r\n" + PathOf("b.txt") + "\r\n";
  EXPECT_EQ(TypeAfterEdit("Drop Files", both), "Drop Files");
  EXPECT_EQ(TypeAfterEdit("Drop Files", both + "not a file"), "Text");
  EXPECT_EQ(TypeAfterEdit("Drop Files", PathOf("gone.txt")), "Text");
  EXPECT_EQ(TypeAfterEdit("RTF", "not a file"), "RTF");
}

}  // namespace
}  // namespace scrapwell
