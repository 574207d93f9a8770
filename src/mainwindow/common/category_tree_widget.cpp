/*
 * Converts between a CategoryTree value and the items of a QTreeWidget. Each item keeps its id and
 * icon number in data roles, and its id and parent texts in hidden columns 1 and 2. Filling builds
 * items recursively, and reading walks them back into nodes. The other helpers insert new items so
 * the Trash stays last under the display root, find items by id depth-first, and judge whether a
 * category drag may drop.
 */
#include "mainwindow/common/category_tree_widget.h"

#include <QTreeWidget>

#include "mainwindow/common/shared_images.h"

namespace scrapwell {
namespace {

// Children are built recursively here, but expansion is not set; ApplyExpansion does that once the
// item is in the widget.
QTreeWidgetItem* MakeItem(const CategoryNode& node) {
  auto* item = new QTreeWidgetItem({node.caption, node.id_text, node.parent_text});
  item->setData(0, kCategoryIdRole, node.id);
  SetCategoryIcon(item, node.icon);
  for (const CategoryNode& child : node.children) item->addChild(MakeItem(child));
  return item;
}

QTreeWidgetItem* FindIn(QTreeWidgetItem* item, qint64 id) {
  if (CategoryIdOf(item) == id) return item;
  for (int i = 0; i < item->childCount(); ++i) {
    if (QTreeWidgetItem* found = FindIn(item->child(i), id)) return found;
  }
  return nullptr;
}

}  // namespace

// Items and nodes are paired by index and the walk stops at the shorter list, so items without a
// matching node keep their state.
void ApplyExpansion(QTreeWidgetItem* item, const CategoryNode& node) {
  item->setExpanded(node.expanded);
  for (int i = 0; i < item->childCount() && i < int(node.children.size()); ++i) {
    ApplyExpansion(item->child(i), node.children[i]);
  }
}

CategoryNode NodeOf(const QTreeWidgetItem* item) {
  CategoryNode node;
  node.caption = item->text(0);
  node.id = CategoryIdOf(item);
  node.id_text = item->text(1);
  node.parent_text = item->text(2);
  node.icon = item->data(0, kCategoryIconRole).toInt();
  node.expanded = item->isExpanded();
  for (int i = 0; i < item->childCount(); ++i) node.children.push_back(NodeOf(item->child(i)));
  return node;
}

void SetUpCategoryTreeWidget(QTreeWidget* tree) {
  tree->setColumnCount(3);
  tree->setColumnHidden(1, true);
  tree->setColumnHidden(2, true);
}

void ShowCategoryTree(QTreeWidget* widget, const CategoryTree& tree) {
  // Sorting is turned off so items go in as the nodes are ordered; the caller's setting is put
  // back after the fill.
  const bool sorting = widget->isSortingEnabled();
  widget->setSortingEnabled(false);
  widget->clear();
  for (const CategoryNode& node : tree.top_level) {
    QTreeWidgetItem* item = MakeItem(node);
    widget->addTopLevelItem(item);
    // Qt expands only items that already belong to a tree widget, so this runs after the item is
    // added.
    ApplyExpansion(item, node);
  }
  widget->setSortingEnabled(sorting);
}

CategoryTree CategoryTreeFromWidget(const QTreeWidget* widget) {
  CategoryTree tree;
  for (int i = 0; i < widget->topLevelItemCount(); ++i) {
    tree.top_level.push_back(NodeOf(widget->topLevelItem(i)));
  }
  return tree;
}

QTreeWidgetItem* AddCategoryItem(QTreeWidgetItem* parent, qint64 id, const QString& caption,
                                 qint64 trash_id) {
  CategoryNode node;
  node.caption = caption;
  node.id = id;
  node.id_text = QString::number(id);
  node.parent_text = QString::number(CategoryIdOf(parent));
  QTreeWidgetItem* item = MakeItem(node);
  AppendCategoryItem(parent, item, trash_id);
  return item;
}

void AppendCategoryItem(QTreeWidgetItem* parent, QTreeWidgetItem* child, qint64 trash_id) {
  const int count = parent->childCount();
  // Only the display root (an item without a parent) keeps the Trash last. With root children [A,
  // B, Trash], count is 3, so the new item goes in at index 2, giving [A, B, new, Trash].
  const bool trash_last =
      !parent->parent() && count > 0 && CategoryIdOf(parent->child(count - 1)) == trash_id;
  parent->insertChild(trash_last ? count - 1 : count, child);
}

qint64 CategoryIdOf(const QTreeWidgetItem* item) {
  // A null item gives 0.
  return item ? item->data(0, kCategoryIdRole).toLongLong() : 0;
}

// Pre-order: the item's own id comes first, then each child's whole subtree in turn.
std::vector<qint64> SubtreeCategoryIds(const QTreeWidgetItem* item) {
  std::vector<qint64> ids{CategoryIdOf(item)};
  for (int i = 0; i < item->childCount(); ++i) {
    const std::vector<qint64> below = SubtreeCategoryIds(item->child(i));
    ids.insert(ids.end(), below.begin(), below.end());
  }
  return ids;
}

bool IsInSubtree(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
  for (; item; item = item->parent()) {
    if (item == ancestor) return true;
  }
  return false;
}

bool CategoryDropAllowed(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target,
                         qint64 trash_id) {
  // An item without a parent is top-level, so the display root can never be dragged.
  if (!dragged || !target || !dragged->parent()) return false;
  // A trash_id of 0 turns off the Trash checks.
  if (trash_id != 0 && (CategoryIdOf(dragged) == trash_id || CategoryIdOf(target) == trash_id)) {
    return false;
  }
  // Dropping on the present parent would move nothing. IsInSubtree rejects the item itself and its
  // descendants, which would form a cycle.
  return target != dragged->parent() && !IsInSubtree(target, dragged);
}

QTreeWidgetItem* FindCategoryItem(const QTreeWidget* widget, qint64 id) {
  for (int i = 0; i < widget->topLevelItemCount(); ++i) {
    if (QTreeWidgetItem* found = FindIn(widget->topLevelItem(i), id)) return found;
  }
  return nullptr;
}

void SetCategoryIcon(QTreeWidgetItem* item, int icon) {
  item->setData(0, kCategoryIconRole, icon);
  item->setIcon(0, SharedImage(icon));
}

}  // namespace scrapwell
