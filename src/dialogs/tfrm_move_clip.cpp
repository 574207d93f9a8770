/*
 * Builds the category picker. fill_tree populates the tree once, in the constructor. A
 * double-click routes the item through ItemDoubleClicked to the chosen_ callback, and then the
 * picker accepts.
 */
#include "dialogs/tfrm_move_clip.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "store/error_guard.h"

namespace scrapwell {

TfrmMoveClip::TfrmMoveClip(QWidget* owner, const QString& caption,
                           const std::function<void(QTreeWidget&)>& fill_tree,
                           std::function<void(const QTreeWidgetItem&)> chosen)
    : QDialog(owner), chosen_(std::move(chosen)) {
  setObjectName("frmMoveClip");
  setWindowTitle(caption);
  // A tool window: a small title bar, kept above its owner.
  setWindowFlags(windowFlags() | Qt::Tool);
  tvCategories = new QTreeWidget;
  tvCategories->setObjectName("tvCategories");
  tvCategories->setHeaderHidden(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tvCategories);
  resize(150, 155);

  if (fill_tree) fill_tree(*tvCategories);
  // Only the first top-level item is expanded; an empty tree leaves nothing to expand.
  if (QTreeWidgetItem* root = tvCategories->topLevelItem(0)) root->setExpanded(true);

  connect(tvCategories, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { ItemDoubleClicked(*item); });
}

void TfrmMoveClip::ItemDoubleClicked(const QTreeWidgetItem& item) {
  // accept runs even when chosen_ is empty or RunGuarded caught an error from it.
  if (chosen_) RunGuarded([&] { chosen_(item); });
  accept();
}

}  // namespace scrapwell
