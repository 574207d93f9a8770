/*
 * Lets the user drag the selected clips from the list view onto a category in the tree. The
 * constructor routes the view's drag requests to StartDrag and filters the drag events of the
 * tree's viewport. StartDrag packs the clip ids into the drag data and runs the drag. eventFilter
 * passes DragEnter, DragMove and Drop to TreeDragEvent under RunGuarded.
 */
#include "mainwindow/list/clip_drag.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QTreeWidget>

#include "mainwindow/common/category_tree_widget.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/list/clip_list_view.h"
#include "store/error_guard.h"

namespace scrapwell {
namespace {

// Dragged rows carry their clip ids, one decimal id per line.
constexpr char kClipIdsMimeType[] = "application/x-scrapwell-clip-ids";

}  // namespace

ClipDragAndDrop::ClipDragAndDrop(ClipDragServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.view.set_drag_handler([this] { StartDrag(); });
  s_.category_tree.setAcceptDrops(true);
  s_.category_tree.viewport()->installEventFilter(this);
}

void ClipDragAndDrop::StartDrag() {
  if (s_.click_in_progress()) return;
  const std::vector<qint64> clip_ids = s_.selected_clip_ids();
  if (clip_ids.empty()) return;
  QStringList ids;
  for (qint64 clip_id : clip_ids) ids.append(QString::number(clip_id));
  auto* data = new QMimeData;
  // The ids 12 and 7 are sent as "12\n7" in Latin-1.
  data->setData(kClipIdsMimeType, ids.join('\n').toLatin1());
  auto* drag = new QDrag(&s_.view);
  drag->setMimeData(data);
  // exec blocks until the drag ends, so the flag is set only while the drag runs.
  s_.state.clip_dragging = true;
  drag->exec(Qt::MoveAction);
  s_.state.clip_dragging = false;
  s_.state.last_shown_row = -1;
}

bool ClipDragAndDrop::TreeDragEvent(QEvent* event) {
  auto* drag = static_cast<QDropEvent*>(event);
  // Returning false for any other data lets the viewport handle the event itself.
  if (!drag->mimeData()->hasFormat(kClipIdsMimeType)) return false;
  // DragEnter is accepted anywhere; the target category is checked on DragMove and on Drop.
  if (event->type() == QEvent::DragEnter) {
    drag->acceptProposedAction();
    return true;
  }
  const QTreeWidgetItem* item = s_.category_tree.itemAt(drag->position().toPoint());
  if (!s_.accepts_drop_on(item)) {
    drag->ignore();
    return true;
  }
  drag->acceptProposedAction();
  if (event->type() == QEvent::Drop) s_.drop_on_category(CategoryIdOf(item));
  return true;
}

bool ClipDragAndDrop::eventFilter(QObject* watched, QEvent* event) {
  if (watched == s_.category_tree.viewport() &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
       event->type() == QEvent::Drop)) {
    // A drop moves clips in the store: its errors end here, not inside Qt.
    bool handled = true;
    // `handled` starts true, so if the guarded call ends early the event still counts as handled.
    RunGuarded([&] { handled = TreeDragEvent(event); });
    return handled;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace scrapwell
