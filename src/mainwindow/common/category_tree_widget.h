#pragma once

#include <vector>

#include "store/category_tree.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace scrapwell {

// The category tree control keeps each node's id and icon number with the
// item and its two hidden columns (id and parent id) as columns 1 and 2.
inline constexpr int kCategoryIdRole = 0x0100;    // Qt::UserRole
inline constexpr int kCategoryIconRole = 0x0101;  // Qt::UserRole + 1

// Prepares the control's columns (caption shown, the two id columns hidden).
void SetUpCategoryTreeWidget(QTreeWidget* tree);
// Replaces what the control shows with `tree`; sorting is off while it fills.
void ShowCategoryTree(QTreeWidget* widget, const CategoryTree& tree);
// The tree as the control shows it now, for the snapshot.
CategoryTree CategoryTreeFromWidget(const QTreeWidget* widget);

// One node as the control shows it, with everything below it.
CategoryNode NodeOf(const QTreeWidgetItem* item);
// Opens and closes `item` and the nodes below it as `node` says (items
// moved in the control come back closed).
void ApplyExpansion(QTreeWidgetItem* item, const CategoryNode& node);

// A new category's item, last under `parent` (before the Trash under the
// display root), as a loaded tree would show it.
QTreeWidgetItem* AddCategoryItem(QTreeWidgetItem* parent, qint64 id, const QString& caption,
                                 qint64 trash_id);

// Puts `child` last under `parent`, except that the Trash (`trash_id`) stays
// the last child of the display root.
void AppendCategoryItem(QTreeWidgetItem* parent, QTreeWidgetItem* child, qint64 trash_id);

qint64 CategoryIdOf(const QTreeWidgetItem* item);
// The ids of `item` and of every node below it, parents first.
std::vector<qint64> SubtreeCategoryIds(const QTreeWidgetItem* item);
// Whether `item` is `ancestor` or lies anywhere below it.
bool IsInSubtree(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor);
// Whether the category node `dragged` may be dropped on `target`: never on
// nothing, itself, anything below it, its present parent or the Trash; the
// display root and the Trash are never dragged.
bool CategoryDropAllowed(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target,
                         qint64 trash_id);
// First item in tree order whose id is `id`, or null.
QTreeWidgetItem* FindCategoryItem(const QTreeWidget* widget, qint64 id);
void SetCategoryIcon(QTreeWidgetItem* item, int icon);

}  // namespace scrapwell
