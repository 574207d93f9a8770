/*
 * Keeps an FTS5 text index, attached as schema "search", in step with main.CLIPDATA through the
 * temp.clip_stamps table of clip ids, stamps and types. A clip counts as indexed when
 * search.INDEXED holds its id with its current stamp. Range queries find, in id windows, clips to
 * index or to drop, and searches return sorted clip ids, optionally within one category. The
 * search file's user_version records a clean close: it is set to 1 on close, then read and reset
 * to 0 on open.
 */
#include "store/search_index.h"

#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/transaction.h"

namespace scrapwell {
namespace {

std::vector<qint64> Ids(SqlQuery& query) {
  std::vector<qint64> ids;
  while (query.Next()) ids.push_back(query.Int64(0));
  return ids;
}

// All ids are read first. A statement that failed to prepare or failed while stepping then gives
// nullopt, so an incomplete list is never passed off as a full one.
std::optional<std::vector<qint64>> IdsOrNothing(SqlQuery query) {
  std::vector<qint64> ids = Ids(query);
  if (query.failed() || !query.IsPrepared()) return std::nullopt;
  return ids;
}

SqlValue CategoryOrNull(std::optional<qint64> category_id) {
  // nullptr binds SQL NULL, which the queries' "IS NULL" test reads as any category.
  return category_id ? SqlValue(*category_id) : SqlValue(nullptr);
}

// An FTS5 phrase: the text in double quotes, its own quotes doubled, so that
// nothing in it is read as query syntax.
QString Phrase(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

void AddMissingToSearchIndex(ClipStore& store, const std::vector<IndexedText>& texts) {
  // Deferred: only the index file is written, and the clip database stays
  // open to other writers (a Pack, another program) all the while.
  InTransaction(
      store,
      [&] {
        for (const IndexedText& text : texts) {
          // Only a clip whose current stamp is in clip_stamps and not yet in INDEXED is written,
          // so a text read under an older stamp, or one already indexed, is passed over.
          bool wanted = false;
          {
            SqlQuery query = store.Query(
                "SELECT 1 FROM temp.clip_stamps WHERE CLIPID = ?1 AND STAMP = ?2 "
                "AND NOT EXISTS (SELECT 1 FROM search.INDEXED WHERE CLIPID = ?1 AND STAMP = ?2);",
                {text.clip_id, text.stamp});
            wanted = query.Next();
          }  // finalised before the writes
          if (!wanted) continue;
          const bool too_long = text.text.size() > kLongestIndexedText;
          // The old body is deleted whether or not a new one goes in, so a clip that has grown too
          // long leaves no stale text to match.
          store.ExecSQL("DELETE FROM search.CLIPTEXT WHERE rowid = ?;", {text.clip_id});
          if (!too_long) {
            store.ExecSQL("INSERT INTO search.CLIPTEXT (rowid, body) VALUES (?, ?);",
                          {text.clip_id, IndexedTextForm(text.text)});
          }
          store.ExecSQL(
              "INSERT OR REPLACE INTO search.INDEXED (CLIPID, STAMP, LONG) VALUES (?, ?, ?);",
              {text.clip_id, text.stamp, too_long ? 1 : 0});
        }
      },
      TransactionStart::kDeferred);
}

void DropFromSearchIndex(ClipStore& store, const std::vector<qint64>& clip_ids) {
  InTransaction(
      store,
      [&] {
        for (qint64 id : clip_ids) {
          store.ExecSQL(
              "DELETE FROM search.CLIPTEXT WHERE rowid = ?;"
              "DELETE FROM search.INDEXED WHERE CLIPID = ?;",
              {id, id});
        }
      },
      TransactionStart::kDeferred);
}

std::optional<std::vector<StaleClip>> ClipsMissingFromSearchIndex(const ClipStore& store,
                                                                  qint64 after_id,
                                                                  qint64 up_to_id) {
  // Bitmap and metafile clips are never listed. The window is after_id exclusive and up_to_id
  // inclusive, so consecutive windows can share their boundary id without overlap.
  SqlQuery query = store.Query(
      "SELECT CLIPID, STAMP FROM temp.clip_stamps WHERE CLIPID > ?1 AND CLIPID <= ?2 "
      "AND TYPE NOT IN (?3, ?4) "
      "AND NOT EXISTS (SELECT 1 FROM search.INDEXED "
      "WHERE INDEXED.CLIPID = clip_stamps.CLIPID AND INDEXED.STAMP = clip_stamps.STAMP) "
      "ORDER BY CLIPID;",
      {after_id, up_to_id, QString(kClipTypeBitmap), QString(kClipTypeMetafile)});
  std::vector<StaleClip> clips;
  while (query.Next()) clips.push_back({query.Int64(0), query.Text(1)});
  if (query.failed() || !query.IsPrepared()) return std::nullopt;
  return clips;
}

std::optional<std::vector<qint64>> IndexedClipsGone(const ClipStore& store, qint64 after_id,
                                                    qint64 up_to_id) {
  // These are ids held in either index table within the window whose clip row is gone from
  // CLIPDATA; UNION drops duplicates, so each id appears once.
  return IdsOrNothing(store.Query(
      "SELECT id FROM (SELECT rowid AS id FROM search.CLIPTEXT WHERE rowid > ?1 AND rowid <= ?2 "
      "UNION SELECT CLIPID FROM search.INDEXED WHERE CLIPID > ?1 AND CLIPID <= ?2) "
      "WHERE NOT EXISTS (SELECT 1 FROM main.CLIPDATA WHERE ROWID = id) ORDER BY id;",
      {after_id, up_to_id}));
}

qint64 HighestClipId(const ClipStore& store) {
  SqlQuery query = store.Query("SELECT max(ROWID) FROM main.CLIPDATA;");
  return query.Next() ? query.Int64(0) : 0;
}

qint64 HighestIndexedClipId(const ClipStore& store) {
  // coalesce turns an empty table's NULL into 0, so the result is 0 when nothing is indexed and
  // otherwise the higher of the two maxima.
  SqlQuery query = store.Query(
      "SELECT max(coalesce((SELECT max(rowid) FROM search.CLIPTEXT), 0), "
      "coalesce((SELECT max(CLIPID) FROM search.INDEXED), 0));");
  return query.Next() ? query.Int64(0) : 0;
}

QString CheckSearchIndexFile(const ClipStore& store) {
  SqlQuery query = store.Query("PRAGMA search.quick_check;");
  // A failed read returns its error, and a read with no row and no failure returns "no answer";
  // SQLite's quick_check answers "ok" when it finds no problem.
  if (!query.Next()) return query.failed() ? query.error() : QStringLiteral("no answer");
  return query.Text(0);
}

bool SearchIndexClosedCleanly(ClipStore& store) {
  bool clean = false;
  {
    SqlQuery query = store.Query("PRAGMA search.user_version;");
    // The value is read and then reset to 0 before use, so a crash before MarkSearchIndexClosed
    // leaves 0 and the next start sees an unclean close.
    clean = query.Next() && query.Int64(0) == 1;
  }
  try {
    store.ExecSQL("PRAGMA search.user_version = 0;");
  } catch (const StoreError&) {
    return false;
  }
  return clean;
}

void MarkSearchIndexClosed(ClipStore& store) {
  try {
    store.ExecSQL("PRAGMA search.user_version = 1;");
  } catch (const StoreError&) {
    // Checked at the next start, then.
  }
}

std::optional<std::vector<qint64>> SearchIndexedText(const ClipStore& store, const QString& text,
                                                     std::optional<qint64> category_id) {
  // The trigrams of the text, in a row, are exactly the texts holding it:
  // the index matches the forms it holds case and all.
  return IdsOrNothing(
      store.Query("SELECT CLIPTEXT.rowid FROM search.CLIPTEXT "
                  "JOIN main.CLIPDATA ON CLIPDATA.ROWID = CLIPTEXT.rowid "
                  "WHERE CLIPTEXT MATCH ?1 AND (?2 IS NULL OR CLIPDATA.CATID = ?2) "
                  "ORDER BY CLIPTEXT.rowid;",
                  {Phrase(IndexedTextForm(text)), CategoryOrNull(category_id)}));
}

// This applies the same category filter as SearchIndexedText, but does a plain substring test on
// every body instead of the trigram match.
std::optional<std::vector<qint64>> ScanIndexedText(const ClipStore& store, const QString& text,
                                                   std::optional<qint64> category_id) {
  return IdsOrNothing(
      store.Query("SELECT CLIPTEXT.rowid FROM search.CLIPTEXT "
                  "JOIN main.CLIPDATA ON CLIPDATA.ROWID = CLIPTEXT.rowid "
                  "WHERE instr(CLIPTEXT.body, ?1) > 0 "
                  "AND (?2 IS NULL OR CLIPDATA.CATID = ?2) ORDER BY CLIPTEXT.rowid;",
                  {IndexedTextForm(text), CategoryOrNull(category_id)}));
}

std::optional<std::vector<qint64>> LongTextClips(const ClipStore& store,
                                                 std::optional<qint64> category_id) {
  return IdsOrNothing(
      store.Query("SELECT CLIPID FROM search.INDEXED JOIN main.CLIPDATA ON CLIPDATA.ROWID = CLIPID "
                  "WHERE LONG = 1 AND (?1 IS NULL OR CLIPDATA.CATID = ?1) ORDER BY CLIPID;",
                  {CategoryOrNull(category_id)}));
}

}  // namespace scrapwell
