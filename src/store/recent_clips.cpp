/*
 * Lists the newest clips by descending row id, optionally leaving out one category, as records of
 * id, name, type and URL.
 */
#include "store/recent_clips.h"

#include "store/clip_store.h"

namespace scrapwell {

std::vector<RecentClip> ReadRecentClips(const ClipStore& store, int count,
                                        std::optional<qint64> left_out_category, QString* error) {
  std::vector<RecentClip> clips;
  // This returns before any query, because SQLite treats a negative LIMIT as no limit at all and
  // would return every clip.
  if (count < 1) return clips;
  SqlQuery query =
      left_out_category
          ? store.Query(
                "SELECT ROWID,Name,Type,URL FROM CLIPDATA WHERE CatID<>? ORDER BY ROWID DESC "
                "LIMIT ?;",
                {*left_out_category, count})
          : store.Query("SELECT ROWID,Name,Type,URL FROM CLIPDATA ORDER BY ROWID DESC LIMIT ?;",
                        {count});
  while (query.Next()) {
    clips.push_back({query.Int64(0), query.Text(1), query.Text(2), query.Text(3)});
  }
  if (error) *error = query.error();
  return clips;
}

}  // namespace scrapwell
