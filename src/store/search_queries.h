#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace scrapwell {

class ClipStore;

// What the "Find" dialog searches, in the order of its choices.
enum class SearchField { kText = 0, kName = 1, kWindow = 2, kUrl = 3, kComments = 4 };

// Ids, ascending, of the clips whose name, window, address or comments
// (`field`, not kText) are LIKE "%" + `text` + "%": the user's % and _ are
// wildcards and ASCII letters match in either case. In `category_id`, or in
// every category (the Trash too) when nullopt. nullopt when the read failed.
std::optional<std::vector<qint64>> ClipsWithFieldLike(const ClipStore& store, SearchField field,
                                                      const QString& text,
                                                      std::optional<qint64> category_id);

// A clip whose content a search reads when the index cannot answer.
struct ClipToScan {
  qint64 clip_id = 0;
  QString type;  // trimmed
};
// Every clip of `category_id` (or of all categories), ascending by id;
// nullopt when the read failed.
std::optional<std::vector<ClipToScan>> ClipsToScan(const ClipStore& store,
                                                   std::optional<qint64> category_id);

}  // namespace scrapwell
