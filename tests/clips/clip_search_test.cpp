#include "clips/clip_search.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <random>

#include "clips/search_index_sync.h"
#include "richtext/text_payload.h"
#include "store/category_statements.h"
#include "store/clip_records.h"
#include "store/clip_test_store.h"
#include "store/purge.h"
#include "store/search_index.h"
#include "store/search_index_file.h"

namespace scrapwell {
namespace {

using Ids = std::vector<qint64>;

class ClipSearchTest : public ClipStoreTestBase {
 protected:
  void SetUp() override {
    ClipStoreTestBase::SetUp();
    index_path_ = SearchIndexPathFor(store().file_path());
    ASSERT_TRUE(store().AttachSearchIndex(index_path_));
  }

  // A clip stored as a capture stores it: its plain text goes into the
  // index with it (pictures have none).
  qint64 Add(const QString& name, const QByteArray& payload, const QString& type = "Text",
             qint64 category = kInbox, const QString& window = "Editor", const QString& url = "",
             const QString& notes = "") {
    const bool picture = type == kClipTypeBitmap || type == kClipTypeMetafile;
    return InsertClip(
        store(), {category, name, payload.size(), "03/04/2011 15:04:05", window, type, url, notes},
        payload, picture ? std::nullopt : std::optional<QString>(PayloadPlainText(payload)));
  }

  // Runs a background pass on `on` (the test's store when null) and waits
  // for its end; true when the index came out complete.
  bool Sync(ClipStore* on = nullptr) {
    ClipStore& target = on ? *on : store();
    SearchIndexSync sync(target);
    bool complete = false;
    QEventLoop loop;
    QObject::connect(&sync, &SearchIndexSync::Finished, &loop, [&](bool done) {
      complete = done;
      loop.quit();
    });
    if (!sync.Start()) return target.search_index_complete();
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return complete;
  }

  Ids Search(const QString& text, SearchField field = SearchField::kText,
             std::optional<qint64> category = kInbox) {
    return SearchClips(store(), {text, field, category}).clip_ids;
  }
  // The same content search by reading every clip, ignoring the index.
  Ids Scan(const QString& text, std::optional<qint64> category) {
    const bool complete = store().search_index_complete();
    store().set_search_index_complete(false);
    SearchOutcome outcome = SearchClips(store(), {text, SearchField::kText, category});
    store().set_search_index_complete(complete);
    EXPECT_EQ(outcome.scanned, !text.isEmpty());
    return outcome.clip_ids;
  }

  QString index_path_;
};

// The search's rules, each asked of the index and of a scan of the clips.
TEST_F(ClipSearchTest, FindsWhatTheDialogPromises) {
  const qint64 meeting =
      Add("Meeting notes", "the quick brown fox", "Text", kInbox, "Editor", "", "call Bob");
  const qint64 photo = Add("photo of fox", "BM-not-really-a-bitmap fox", kClipTypeBitmap);
  const qint64 rtf = Add("rtf doc", "{\\rtf1\\ansi {\\b bold} fox\\par}", kClipTypeRtf);
  const qint64 trashed =
      Add("Trashed", "fox in the trash", "Text", kTrash, "Browser", "https://example.org/x");
  const qint64 cyrillic = Add("Cyrillic", "Привет мир ab", "Text", kInbox, "Терминал");
  ASSERT_TRUE(Sync());
  ASSERT_TRUE(store().search_index_complete());

  struct Case {
    const char* what;
    QString text;
    SearchField field;
    std::optional<qint64> category;
    Ids hits;
  };
  const std::vector<Case> cases = {
      {"a lower-case name found by capitals", "MEETING", SearchField::kName, kInbox, {meeting}},
      {"% stands for any run of characters", "m%ng n", SearchField::kName, kInbox, {meeting}},
      {"_ stands for one character", "Meet_ng", SearchField::kName, kInbox, {meeting}},
      {"content: a picture is never a hit, its name neither",
       "fox",
       SearchField::kText,
       kInbox,
       {meeting, rtf}},
      {"All Categories includes the Trash",
       "fox",
       SearchField::kText,
       std::nullopt,
       {meeting, rtf, trashed}},
      {"RTF is found by its text", "BOLD FOX", SearchField::kText, kInbox, {rtf}},
      {"not by its control words", "rtf1", SearchField::kText, kInbox, {}},
      {"two characters (no trigram)", "AB", SearchField::kText, kInbox, {cyrillic}},
      {"one character", "q", SearchField::kText, kInbox, {meeting}},
      {"other letters keep their case", "привет", SearchField::kText, kInbox, {}},
      {"other letters match exactly", "Привет", SearchField::kText, kInbox, {cyrillic}},
      {"query syntax in the text is text", "fox\" OR \"ab", SearchField::kText, kInbox, {}},
      {"content % is no wildcard", "quick%fox", SearchField::kText, kInbox, {}},
      {"an empty content text finds nothing", "", SearchField::kText, kInbox, {}},
      {"comments", "bob", SearchField::kComments, kInbox, {meeting}},
      {"window", "терминал", SearchField::kWindow, kInbox, {}},
      {"window, exact case", "Терминал", SearchField::kWindow, kInbox, {cyrillic}},
      {"address, all categories", "EXAMPLE.org", SearchField::kUrl, std::nullopt, {trashed}},
      {"nothing", "zebra", SearchField::kName, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.text, c.field, c.category), c.hits) << c.what;
    if (c.field == SearchField::kText) {
      EXPECT_EQ(Scan(c.text, c.category), c.hits) << c.what;
    }
  }
  (void)photo;
}

// The index follows every way a clip's text comes and goes: compared with
// a scan of the clips after a random run of adds, edits, deletes, moves to
// the Trash, emptying the Trash and purges.
TEST_F(ClipSearchTest, IndexAgreesWithAScanAfterEveryKindOfChange) {
  std::mt19937 random(20261217);
  const QStringList words = {"alpha", "beta", "gamma", "delta", "Omega", "fox", "é", "ab", "xyz"};
  auto text = [&] {
    QString t;
    for (int i = 0, n = 1 + int(random() % 6); i < n; ++i)
      t += words[random() % words.size()] + " ";
    return t;
  };
  auto some_clip = [&]() -> qint64 {
    SqlQuery query = store().Query("SELECT ROWID FROM CLIPDATA ORDER BY ROWID LIMIT 1 OFFSET ?",
                                   {qint64(random() % std::max<qint64>(1, ClipCount()))});
    return query.Next() ? query.Int64(0) : 0;
  };
  ASSERT_TRUE(Sync());
  WritePurgeOption(store(), kInbox, 'L', "00012");
  for (int step = 0; step < 300; ++step) {
    const int op = int(random() % 10);
    const qint64 id = some_clip();
    if (op < 4 || id == 0) {
      Add("clip", text().toUtf8(), random() % 5 == 0 ? "RTF" : "Text",
          random() % 4 == 0 ? kTrash : kInbox);
    } else if (op == 4) {
      Add("picture", "BM fox", kClipTypeBitmap);
    } else if (op == 5) {
      const QString edited = text();
      RewriteClipRecord(store(), id, edited.toUtf8(), "Text", edited);
    } else if (op == 6) {
      DeleteClip(store(), id);
    } else if (op == 7) {
      TrashClip(store(), id, kInbox, kTrash);
    } else if (op == 8) {
      DeleteTrashedClips(store(), kTrash);
    } else {
      PurgeClips(store(), QDateTime::currentDateTime());
    }
    if (step % 25 != 24) continue;
    ASSERT_TRUE(store().search_index_complete());
    for (const QString query : {"fox", "alpha beta", "OMEGA", "ab", "é", "a", "mega f"}) {
      for (const std::optional<qint64> category :
           {std::optional<qint64>(kInbox), std::optional<qint64>()}) {
        EXPECT_EQ(Search(query, SearchField::kText, category), Scan(query, category))
            << "step " << step << " query " << query.toStdString();
      }
    }
  }
  // Nothing of a deleted clip stays in the index.
  SqlQuery orphans = store().Query(
      "SELECT COUNT(*) FROM search.CLIPTEXT WHERE rowid NOT IN (SELECT ROWID FROM CLIPDATA)");
  ASSERT_TRUE(orphans.Next());
  EXPECT_EQ(orphans.Int64(0), 0);
}

TEST_F(ClipSearchTest, AMissingOrDamagedIndexFileIsFilledAgain) {
  const qint64 one = Add("one", "needle in one");
  const qint64 two = Add("two", "{\\rtf1 a needle in two\\par}", kClipTypeRtf);
  ASSERT_TRUE(Sync());

  for (const bool damage : {false, true}) {
    SCOPED_TRACE(damage ? "damaged" : "deleted");
    // A fresh store on the same file, as at the next start.
    ClipStore next(store().file_path());
    QFile::remove(index_path_);
    if (damage) {
      QFile file(index_path_);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(8192, 'x'));
    }
    ASSERT_TRUE(next.AttachSearchIndex(index_path_));
    EXPECT_FALSE(next.search_index_complete());
    // Until it is filled, searches read the clips and still find both.
    SearchOutcome before = SearchClips(next, {"NEEDLE", SearchField::kText, kInbox});
    EXPECT_TRUE(before.scanned);
    EXPECT_EQ(before.clip_ids, (Ids{one, two}));

    ASSERT_TRUE(Sync(&next));
    SearchOutcome after = SearchClips(next, {"NEEDLE", SearchField::kText, kInbox});
    EXPECT_FALSE(after.scanned);
    EXPECT_EQ(after.clip_ids, (Ids{one, two}));
  }
}

// Another program (or an older version) that knows nothing of the index
// changed a clip and deleted another: the next pass brings the index back
// in line.
TEST_F(ClipSearchTest, ClipsChangedBehindTheIndexAreIndexedAgain) {
  const qint64 changed = Add("changed", "old words");
  const qint64 deleted = Add("deleted", "old words too");
  ASSERT_TRUE(Sync());
  store().ExecSQL("DROP TRIGGER temp.search_follows_deletes;");
  store().ExecSQL(
      "UPDATE BLOBS SET ITEM = ? WHERE CLIPID = ?;"
      "UPDATE CLIPDATA SET SIZE = 17 WHERE ROWID = ?;"
      "DELETE FROM BLOBS WHERE CLIPID = ?; DELETE FROM CLIPDATA WHERE ROWID = ?;",
      {SqlValue::Blob("new words, longer"), changed, changed, deleted, deleted});
  // As at the next start, with the index as it was left.
  ClipStore next(store().file_path());
  ASSERT_TRUE(next.AttachSearchIndex(index_path_));
  ASSERT_TRUE(Sync(&next));
  EXPECT_EQ(SearchClips(next, {"new words", SearchField::kText, kInbox}).clip_ids, (Ids{changed}));
  EXPECT_TRUE(SearchClips(next, {"old words", SearchField::kText, kInbox}).clip_ids.empty());
  SqlQuery left = next.Query("SELECT COUNT(*) FROM search.INDEXED WHERE CLIPID = ?", {deleted});
  ASSERT_TRUE(left.Next());
  EXPECT_EQ(left.Int64(0), 0);
}

// A copy of many megabytes is listed by the index, not broken into
// trigrams, and read by the search itself.
TEST_F(ClipSearchTest, AClipTooLongForTheIndexIsFoundAndForgottenLikeAnyOther) {
  const QString long_text =
      QString("lorem ipsum ").repeated(kLongestIndexedText / 12 + 1) + "Needle at the end";
  const qint64 long_clip = Add("long", long_text.toUtf8());
  const qint64 short_clip = Add("short", "a needle");
  ASSERT_TRUE(Sync());
  auto count = [&](SqlText sql, qint64 id) {
    SqlQuery query = store().Query(sql, {id});
    return query.Next() ? query.Int64(0) : -1;
  };
  EXPECT_EQ(count("SELECT COUNT(*) FROM search.CLIPTEXT WHERE rowid = ?", long_clip), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM search.INDEXED WHERE CLIPID = ? AND LONG = 1", long_clip),
            1);
  EXPECT_EQ(Search("NEEDLE"), (Ids{long_clip, short_clip}));
  EXPECT_EQ(Search("le"), (Ids{long_clip, short_clip}));
  EXPECT_EQ(Search("lorem"), (Ids{long_clip}));

  DeleteClip(store(), long_clip);
  EXPECT_EQ(count("SELECT COUNT(*) FROM search.INDEXED WHERE CLIPID = ?", long_clip), 0);
  EXPECT_EQ(Search("NEEDLE"), (Ids{short_clip}));
}

// Only an index left by a run that did not end cleanly is read through
// for damage at the start.
TEST_F(ClipSearchTest, TheIndexRemembersWhetherItsLastRunEndedCleanly) {
  EXPECT_FALSE(SearchIndexClosedCleanly(store()));  // a new file
  MarkSearchIndexClosed(store());
  ClipStore next(store().file_path());
  ASSERT_TRUE(next.AttachSearchIndex(index_path_));
  EXPECT_TRUE(SearchIndexClosedCleanly(next));
  // In use from then on: a crash now leaves it unclean.
  ClipStore after_crash(store().file_path());
  ASSERT_TRUE(after_crash.AttachSearchIndex(index_path_));
  EXPECT_FALSE(SearchIndexClosedCleanly(after_crash));
}

// The clip matters more than its index entry.
TEST_F(ClipSearchTest, AFailingIndexWriteKeepsTheClipAndFallsBackToReadingClips) {
  Add("first", "needle one");
  ASSERT_TRUE(Sync());
  store().ExecSQL("DROP TABLE search.CLIPTEXT;");
  const qint64 second = Add("second", "needle two");
  EXPECT_EQ(Column(second, "Name"), "second");
  EXPECT_EQ(store().LoadClipPayload(second), "needle two");
  EXPECT_FALSE(store().search_index_complete());
  EXPECT_EQ(store().search_index_failures(), 1);
  SearchOutcome outcome = SearchClips(store(), {"needle two", SearchField::kText, kInbox});
  EXPECT_TRUE(outcome.scanned);
  EXPECT_EQ(outcome.clip_ids, (Ids{second}));
}

}  // namespace
}  // namespace scrapwell
