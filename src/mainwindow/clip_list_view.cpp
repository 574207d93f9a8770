/*
 * Sets a tree view up as a flat, read-only, multi-select row list whose rows all have one height,
 * and that can be dragged from but takes no drops. Delete and Enter presses and the release of
 * navigation keys become signals. A drag goes to an installed handler in place of Qt's own drag.
 */
#include "mainwindow/clip_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace scrapwell {
namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The style's width is kept but the height is forced to kRowHeight, so it matches the uniform
    // row height the view assumes for every row.
    size.setHeight(ClipListView::kRowHeight);
    return size;
  }
};

}  // namespace

ClipListView::ClipListView(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // Every row has the same height, so the view never measures 100,000 rows.
  setUniformRowHeights(true);
  setItemDelegate(new FixedHeightDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  // Rows are dragged onto categories; the list itself takes no drops.
  setDragEnabled(true);
  setAcceptDrops(false);
  setDragDropMode(QAbstractItemView::DragOnly);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(true);
  header()->setStretchLastSection(false);
}

void ClipListView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    // Auto-repeats are skipped, so holding Delete asks for one delete only. The key is accepted
    // either way, so the base view never acts on it.
    if (!event->isAutoRepeat()) emit DeletePressed();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit EnterPressed();
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void ClipListView::keyReleaseEvent(QKeyEvent* event) {
  QTreeView::keyReleaseEvent(event);
  // The base view has already moved the current row by now, so a listener sees the new row. Acting
  // on release rather than press reports once when the user stops moving.
  switch (event->key()) {
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
      if (!event->isAutoRepeat()) emit NavigationKeyReleased();
      break;
    default:
      break;
  }
}

void ClipListView::startDrag(Qt::DropActions) {
  // With no handler set, no drag starts at all; Qt's default drag is never used.
  if (drag_handler_) drag_handler_();
}

}  // namespace scrapwell
