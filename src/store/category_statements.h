#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace scrapwell {

class ClipStore;

// The statements on CATEGORIES that the category pane, the rules and the
// options dialog run. Ids are 64-bit integers (the user interface holds them
// as decimal text and converts before calling).

// Adds a category that never purges and returns its id.
qint64 CreateCategory(ClipStore& store, qint64 parent_id, const QString& name);
bool CategoryExists(const ClipStore& store, qint64 category_id);
// Renames only when the row exists; returns whether it did.
bool RenameCategory(ClipStore& store, qint64 category_id, const QString& name);
// Empty when there is no such category.
QString CategoryName(const ClipStore& store, qint64 category_id);
void MoveCategory(ClipStore& store, qint64 category_id, qint64 new_parent_id);
// The stored purge option text; "N00000" when the category has no row.
QString ReadPurgeOption(const ClipStore& store, qint64 category_id);
// Stores `kind_letter` + `number` padded (or cut) to five digits.
void WritePurgeOption(ClipStore& store, qint64 category_id, QChar kind_letter,
                      const QString& number);
// Deletes every clip of the category for good: payloads first, then records.
void DeleteCategoryClips(ClipStore& store, qint64 category_id);
// How many clips the categories hold together.
qint64 CountClipsIn(const ClipStore& store, const std::vector<qint64>& category_ids);
// Deletes the categories with every clip they hold, payloads first, in one
// transaction: all of it or, when a statement fails, none of it.
void DeleteCategoriesWithClips(ClipStore& store, const std::vector<qint64>& category_ids);

}  // namespace scrapwell
