#include "mainwindow/list/clip_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "mainwindow/common/quiet_scroll_bar.h"
#include "mainwindow/list/clip_cell_delegate.h"

namespace scrapwell {

ClipListView::ClipListView(QWidget* parent) : QTableView(parent) {
  setVerticalScrollBar(new QuietScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new QuietScrollBar(Qt::Horizontal, this));
  // Every row has the same height, so the view never measures 100,000 rows.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->hide();
  setItemDelegate(new ClipCellDelegate(this));
  // A report list: no grid, one line a cell, headers on the left.
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setHighlightSections(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    if (!event->isAutoRepeat()) emit DeletePressed();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit EnterPressed();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void ClipListView::keyReleaseEvent(QKeyEvent* event) {
  QTableView::keyReleaseEvent(event);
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

void ClipListView::setSelectionModel(QItemSelectionModel* selection_model) {
  QTableView::setSelectionModel(selection_model);
  // The table hands its selection to the headers as well, and they redraw
  // every section a selected row crosses at each change: the whole header
  // at every copy or click. Nothing here shows a selected section, so the
  // headers keep a selection of their own that never changes.
  if (header_selection_ && header_selection_->model() != model()) {
    delete header_selection_;
    header_selection_ = nullptr;
  }
  if (!header_selection_ && model()) header_selection_ = new QItemSelectionModel(model(), this);
  if (header_selection_) {
    horizontalHeader()->setSelectionModel(header_selection_);
    verticalHeader()->setSelectionModel(header_selection_);
  }
}

void ClipListView::selectAll() {
  if (all_rows_needed_) all_rows_needed_();
  QTableView::selectAll();
}

QModelIndex ClipListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action == MoveEnd && all_rows_needed_) all_rows_needed_();
  if ((action == MoveHome || action == MoveEnd) && model() && model()->rowCount() > 0) {
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return model()->index(action == MoveHome ? 0 : model()->rowCount() - 1, column);
  }
  return QTableView::moveCursor(action, modifiers);
}

void ClipListView::startDrag(Qt::DropActions) {
  if (drag_handler_) drag_handler_();
}

}  // namespace scrapwell
