#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace scrapwell {

// The category picker: a small tool window with a copy of the category tree.
// A double-click on a node hands the node to `chosen` and closes the picker
// (also when `chosen` did nothing with it, or failed: an error it raises is
// reported through the error guard). The caller places the picker before
// showing it.
class TfrmMoveClip : public QDialog {
  Q_OBJECT
 public:
  // `fill_tree` fills the picker's tree (a copy of the main tree, with its
  // icons and columns) here, in the constructor; the first top-level item
  // (the root) is then expanded.
  TfrmMoveClip(QWidget* owner, const QString& caption,
               const std::function<void(QTreeWidget&)>& fill_tree,
               std::function<void(const QTreeWidgetItem&)> chosen);

  QTreeWidget* tvCategories = nullptr;

 private:
  void ItemDoubleClicked(const QTreeWidgetItem& item);

  std::function<void(const QTreeWidgetItem&)> chosen_;
};

}  // namespace scrapwell
