#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace scrapwell {

class CommandSet;
struct ClipSession;

// What the category pane works with; everything outlives it.
struct CategoryPaneServices {
  ClipSession& session;
  const CommandSet& commands;
  // `etCategories`.
  QTreeWidget& tree;
  // `CatPop`, opened on the tree.
  QMenu& popup;
  std::function<void(const QString&)> show_message;
};

// The category tree (`etCategories`): loaded from its snapshot (or rebuilt
// from the categories) with the welcome clip of a first run, saved as shown,
// and the commands on the selected category.
class CategoryPane : public QObject {
  Q_OBJECT
 public:
  explicit CategoryPane(CategoryPaneServices services, QObject* parent = nullptr);

  // Brings the tree up and stores the welcome clip on a first run.
  void LoadCategoryTree();
  // Keeps the tree as shown (structure, names, icons, expansion) as the
  // snapshot the next start shows.
  void SaveCategoryTree();
  // Selects the default category's node (which fills the clip list).
  // Returns false when the node was already selected.
  bool SelectDefaultCategory();
  // Id of the category selected in the tree (0 for the display root or none).
  qint64 CurrentCategoryId() const;

  void SetasDefault1Click();

  // Fills `copy` with the tree as shown (for the rule editor).
  void CopyTreeInto(QTreeWidget& copy) const;
  // Makes a category named `name` under `parent` of `copy`: its row, its
  // item in the copy, then the pane shows the copy and stores it. The new
  // item of the copy.
  QTreeWidgetItem* AddCategoryInCopy(QTreeWidget& copy, QTreeWidgetItem* parent,
                                     const QString& name);

 signals:
  // The tree was loaded again while a node was selected.
  void TreeReloaded();

 private:
  void StoreWelcomeClip();

  CategoryPaneServices s_;
};

}  // namespace scrapwell
