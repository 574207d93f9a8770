#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "store/search_queries.h"

namespace scrapwell {

class ClipStore;

// One search of the "Find" dialog.
struct SearchRequest {
  QString text;
  SearchField field = SearchField::kText;
  // The category searched; nullopt: all of them, the Trash included.
  std::optional<qint64> category_id;
};

struct SearchOutcome {
  // The hits, ascending by id.
  std::vector<qint64> clip_ids;
  // True when the content was read clip by clip because the search index
  // could not answer (still being filled, or unreadable).
  bool scanned = false;
};

// Runs the search. A content search (kText) finds the clips whose plain
// text holds the search text, ASCII letters in either case; pictures never
// match and an empty text finds nothing. It asks the search index when the
// index is complete, and otherwise reads each clip's payload, calling
// `progress` with the number of clips looked at so far. The other fields
// are matched with LIKE (ClipsWithFieldLike). A read that fails finds
// nothing.
SearchOutcome SearchClips(ClipStore& store, const SearchRequest& request,
                          const std::function<void(qint64 looked_at)>& progress = {});

}  // namespace scrapwell
