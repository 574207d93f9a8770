/*
 * Tests the purge pass that runs over a store's clips, judged by what is left afterwards. Each
 * category's PURGEOPTS text picks its rule: a "D" value deletes clips by age, an "L" value keeps
 * only that many of the newest clips, and an "N" value keeps everything. The fixture builds a
 * fresh store, adds categories and clips whose payload bytes equal their names, and calls
 * PurgeClips with a fixed clock. It then checks the clip names that remain, and that clips and
 * payloads are still paired one to one.
 */
#include "store/purge.h"

#include <gtest/gtest.h>

#include "store/category_statements.h"
#include "store/clip_store.h"
#include "store/schema.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class PurgeTest : public TempFolderTest {
 protected:
  void SetUp() override {
    // Every test starts from an empty store in its own temporary folder; a null progress object
    // means no conversion window is shown.
    store_ = std::make_unique<ClipStore>(PathOf("scrapwell.db3"));
    CreateOrUpgradeSchema(*store_, nullptr);
  }
  ClipStore& store() { return *store_; }

  qint64 AddCategory(const QString& purge_option) {
    const qint64 id = CreateCategory(store(), 0, "category");
    // CreateCategory sets no purge option, so the option is written straight into the row
    // afterwards.
    store().ExecSQL("UPDATE CATEGORIES SET PURGEOPTS=? WHERE ROWID=?", {purge_option, id});
    return id;
  }
  qint64 AddClip(qint64 category, const QString& name, const QString& date = "") {
    store().ExecSQL("INSERT INTO CLIPDATA (CatID, Name, Date) VALUES (?,?,?)",
                    {category, name, date});
    const qint64 id = store().LastInsertId();
    // Using the name as the payload lets Remaining check that every remaining clip still holds its
    // own bytes.
    store().StoreClipPayload(name.toUtf8(), id);
    return id;
  }
  // Names of the clips left in id order; each must still have its payload,
  // and no payload may be left without its clip.
  QString Remaining() {
    QStringList names;
    std::vector<qint64> ids;
    {
      // The enclosing block destroys this query before the payload lookups and the BLOBS count
      // run.
      SqlQuery clips = store().Query("SELECT Name, ROWID FROM CLIPDATA ORDER BY ROWID");
      while (clips.Next()) {
        names.append(clips.Text(0));
        ids.push_back(clips.Int64(1));
      }
    }
    for (size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(store().LoadClipPayload(ids[i]), names[int(i)].toUtf8()) << "payload lost";
    }
    SqlQuery blobs = store().Query("SELECT COUNT(*) FROM BLOBS");
    blobs.Next();
    // Every remaining clip has been matched to a payload, so equal counts mean no BLOBS row is
    // left over.
    EXPECT_EQ(blobs.Int64(0), qint64(ids.size())) << "payload left without its clip";
    return names.join(",");
  }

  std::unique_ptr<ClipStore> store_;
};

// A fixed "now" keeps the age cutoff the same on every run.
const QDateTime kNow(QDate(2026, 12, 16), QTime(9, 0));

TEST_F(PurgeTest, AgePassDeletesWhatWasStoredBeforeMidnightThatManyDaysAgo) {
  const qint64 thirty_days = AddCategory("D00030");
  const qint64 never = AddCategory("N00000");
  const qint64 bad_days = AddCategory("Dxyz");
  // The cutoff is midnight at the start of the day thirty days before kNow, so a clip stored
  // exactly then is kept.
  AddClip(thirty_days, "at-midnight-30-days-ago", "11/16/2026 00:00:00");
  AddClip(thirty_days, "a-second-before", "11/15/2026 23:59:59");
  // The PM time reads as 23:59:59, so it also falls before the cutoff. With the clip above, that
  // makes two deleted.
  AddClip(thirty_days, "12-hour-clock", "11/15/2026 11:59:59 PM");
  AddClip(thirty_days, "yesterday", "12/15/2026 10:00:00");
  // A date that cannot be read, an empty date, an "N" option and an option whose day count is not
  // a number all keep their clips.
  AddClip(thirty_days, "unreadable-date", "yesterday-ish");
  AddClip(thirty_days, "no-date");
  AddClip(never, "ancient-elsewhere", "01/01/2001 10:00:00");
  AddClip(bad_days, "ancient-bad-option", "01/01/2001 10:00:00");

  const PurgeResult result = PurgeClips(store(), kNow);
  EXPECT_EQ(result.deleted_by_age, 2);
  EXPECT_EQ(Remaining(),
            "at-midnight-30-days-ago,yesterday,unreadable-date,no-date,ancient-elsewhere,"
            "ancient-bad-option");
}

TEST_F(PurgeTest, CountPassKeepsTheNewestOfItsCategoryOnly) {
  const qint64 keep_two = AddCategory("L00002");
  const qint64 keep_none = AddCategory("L00000");
  const qint64 untouched = AddCategory("N00000");
  // Ids are interleaved across the categories, which shows that "newest" is counted within each
  // category and not across the whole table.
  for (const char* name : {"a1", "a2", "a3"}) AddClip(keep_two, name);
  AddClip(untouched, "b1");
  AddClip(keep_none, "c1");
  for (const char* name : {"a4", "a5"}) AddClip(keep_two, name);
  AddClip(keep_none, "c2");
  AddClip(untouched, "b2");

  const PurgeResult result = PurgeClips(store(), kNow);
  // a1, a2 and a3 go because only a4 and a5 are kept; c1 and c2 go because the limit is zero. That
  // is five deleted.
  EXPECT_EQ(result.deleted_by_count, 5);
  EXPECT_EQ(Remaining(), "b1,a4,a5,b2");
}

TEST_F(PurgeTest, BadCountFailsWithTheStoreErrorAndKeepsWhatWasPurgedBefore) {
  const qint64 by_age = AddCategory("D00001");
  // The count field "x0002" is not a number, which makes the count pass fail inside SQLite.
  const qint64 broken = AddCategory("Lx0002");
  AddClip(by_age, "old", "01/01/2020 10:00:00");
  AddClip(broken, "kept");
  try {
    PurgeClips(store(), kNow);
    FAIL() << "a count that is no number went unreported";
  } catch (const StoreError& error) {
    EXPECT_TRUE(error.message().startsWith("SQLite Error ")) << error.message().toStdString();
  }
  // "old" stays deleted, so the age pass has already taken effect before the count pass throws.
  EXPECT_EQ(Remaining(), "kept");
}

}  // namespace
}  // namespace scrapwell
