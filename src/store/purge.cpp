#include "store/purge.h"

#include <vector>

#include "store/clip_date_parser.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/purge_option.h"
#include "store/transaction.h"

namespace scrapwell {
namespace {

// Clips the age pass must delete. Collected first: the query is finished
// before anything is written. The categories come first, so that a start
// where no category purges by age reads no clip at all, and each one's
// clips are then read through the category index.
std::vector<qint64> ClipsTooOld(const ClipStore& store, const QDateTime& now) {
  const double today_midnight = ClipMoment{now.date(), QTime(0, 0)}.Serial();
  std::vector<std::pair<qint64, qint64>> categories;  // id, days
  SqlQuery options =
      store.Query("SELECT ROWID, PURGEOPTS FROM CATEGORIES WHERE substr(PURGEOPTS, 1, 1)='D'");
  while (options.Next()) {
    const PurgeOption option = PurgeOption::Parse(options.Text(1));
    if (option.kind != PurgeOption::Kind::OlderThanDays) continue;
    if (const std::optional<qint64> days = option.Number()) {
      categories.emplace_back(options.Int64(0), *days);
    }
  }
  std::vector<qint64> expired;
  for (const auto& [category_id, days] : categories) {
    SqlQuery query = store.Query("SELECT DATE, ROWID FROM CLIPDATA WHERE CATID=?", {category_id});
    while (query.Next()) {
      const std::optional<ClipMoment> stored = ParseClipDate(query.Text(0));
      if (stored && today_midnight - stored->Serial() > double(days)) {
        expired.push_back(query.Int64(1));
      }
    }
  }
  return expired;
}

struct KeepNewest {
  qint64 category_id;
  QString count_text;
};

std::vector<KeepNewest> CountLimitedCategories(const ClipStore& store) {
  std::vector<KeepNewest> limited;
  SqlQuery query = store.Query("SELECT PURGEOPTS, ROWID FROM CATEGORIES");
  while (query.Next()) {
    const PurgeOption option = PurgeOption::Parse(query.Text(0));
    if (option.kind == PurgeOption::Kind::KeepNewest) {
      limited.push_back({query.Int64(1), option.number_text});
    }
  }
  return limited;
}

qint64 ChangedRows(const ClipStore& store) {
  SqlQuery query = store.Query("SELECT changes()");
  return query.Next() ? query.Int64(0) : 0;
}

}  // namespace

PurgeResult PurgeClips(ClipStore& store, const QDateTime& now) {
  PurgeResult result;
  // The age pass is one transaction: thousands of single-clip commits would
  // each wait for the disk and make the start crawl.
  const std::vector<qint64> expired = ClipsTooOld(store, now);
  if (!expired.empty()) {
    InTransaction(store, [&] {
      for (qint64 clip_id : expired) DeleteClip(store, clip_id);
    });
    result.deleted_by_age = qint64(expired.size());
  }
  // Each category's count pass stands alone, so a bad count in one category
  // does not undo what the others (and the age pass) purged.
  for (const KeepNewest& category : CountLimitedCategories(store)) {
    InTransaction(store, [&] {
      // The count is bound as stored: SQLite takes a whole number and rejects
      // anything else with a datatype error.
      store.ExecSQL(
          "DELETE FROM BLOBS WHERE ClipID IN (SELECT ROWID FROM CLIPDATA WHERE CatID=? AND "
          "ROWID NOT IN (SELECT ROWID FROM CLIPDATA WHERE CatID=? ORDER BY ROWID DESC LIMIT ?));",
          {category.category_id, category.category_id, category.count_text});
      store.ExecSQL(
          "DELETE FROM CLIPDATA WHERE CatID=? AND ROWID NOT IN (SELECT ROWID FROM CLIPDATA WHERE "
          "CatID=? ORDER BY ROWID DESC LIMIT ?);",
          {category.category_id, category.category_id, category.count_text});
      result.deleted_by_count += ChangedRows(store);
    });
  }
  return result;
}

}  // namespace scrapwell
