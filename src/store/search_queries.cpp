/*
 * Answers the Find dialog's field searches and lists the clips a content search must read, through
 * ClipStore::Query and SqlQuery. Both public functions step through every row and only then check
 * failed() and IsPrepared(). A read that never started or stopped early therefore gives nullopt
 * rather than a short or empty list that would look like a real answer.
 */
#include "store/search_queries.h"

#include "store/clip_store.h"

namespace scrapwell {
namespace {

// A missing category is bound as SQL NULL, so "?2 IS NULL" holds and the category test drops out,
// which matches every category.
SqlValue CategoryOrNull(std::optional<qint64> category_id) {
  return category_id ? SqlValue(*category_id) : SqlValue(nullptr);
}

SqlQuery FieldQuery(const ClipStore& store, SearchField field, const QString& pattern,
                    const SqlValue& category) {
  // One text per field: the column is chosen here, the values are bound.
  switch (field) {
    case SearchField::kName:
      return store.Query(
          "SELECT ROWID FROM CLIPDATA WHERE NAME LIKE ?1 AND (?2 IS NULL OR CATID = ?2) "
          "ORDER BY ROWID;",
          {pattern, category});
    case SearchField::kWindow:
      return store.Query(
          "SELECT ROWID FROM CLIPDATA WHERE WINDOW LIKE ?1 AND (?2 IS NULL OR CATID = ?2) "
          "ORDER BY ROWID;",
          {pattern, category});
    case SearchField::kUrl:
      return store.Query(
          "SELECT ROWID FROM CLIPDATA WHERE URL LIKE ?1 AND (?2 IS NULL OR CATID = ?2) "
          "ORDER BY ROWID;",
          {pattern, category});
    // kComments falls through to the NOTES query below; kText would reach it too, but
    // ClipsWithFieldLike returns before calling here with kText.
    case SearchField::kComments:
    case SearchField::kText:
      break;
  }
  return store.Query(
      "SELECT ROWID FROM CLIPDATA WHERE NOTES LIKE ?1 AND (?2 IS NULL OR CATID = ?2) "
      "ORDER BY ROWID;",
      {pattern, category});
}

}  // namespace

std::optional<std::vector<qint64>> ClipsWithFieldLike(const ClipStore& store, SearchField field,
                                                      const QString& text,
                                                      std::optional<qint64> category_id) {
  if (field == SearchField::kText) return std::nullopt;
  // For text "ab" the pattern is "%ab%", a match anywhere in the field.
  SqlQuery query = FieldQuery(store, field, QLatin1Char('%') + text + QLatin1Char('%'),
                              CategoryOrNull(category_id));
  std::vector<qint64> ids;
  while (query.Next()) ids.push_back(query.Int64(0));
  // Next returns false both when the rows run out and when a step fails, so only failed() tells an
  // ended read from a broken one.
  if (query.failed() || !query.IsPrepared()) return std::nullopt;
  return ids;
}

std::optional<std::vector<ClipToScan>> ClipsToScan(const ClipStore& store,
                                                   std::optional<qint64> category_id) {
  SqlQuery query = store.Query(
      "SELECT ROWID, TYPE FROM CLIPDATA WHERE (?1 IS NULL OR CATID = ?1) ORDER BY ROWID;",
      {CategoryOrNull(category_id)});
  std::vector<ClipToScan> clips;
  while (query.Next()) clips.push_back({query.Int64(0), query.Text(1).trimmed()});
  if (query.failed() || !query.IsPrepared()) return std::nullopt;
  return clips;
}

}  // namespace scrapwell
