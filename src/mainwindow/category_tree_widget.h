#pragma once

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

// A new category's item under `parent`, as a loaded tree would show it.
QTreeWidgetItem* AddCategoryItem(QTreeWidgetItem* parent, qint64 id, const QString& caption);

qint64 CategoryIdOf(const QTreeWidgetItem* item);
// First item in tree order whose id is `id`, or null.
QTreeWidgetItem* FindCategoryItem(const QTreeWidget* widget, qint64 id);
void SetCategoryIcon(QTreeWidgetItem* item, int icon);

}  // namespace scrapwell
