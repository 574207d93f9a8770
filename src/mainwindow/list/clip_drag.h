#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace scrapwell {

class ClipListView;
struct MainState;

// What dragging clips onto categories works with; everything outlives it.
struct ClipDragServices {
  // `lstDetails`, where drags start.
  ClipListView& view;
  // `etCategories`, where they are dropped.
  QTreeWidget& category_tree;
  // The clip-dragging flag and the last-shown row.
  MainState& state;
  // The clip ids of the selected rows, in list order.
  std::function<std::vector<qint64>()> selected_clip_ids;
  // A click is being handled: no drag starts from it.
  std::function<bool()> click_in_progress;
  // Whether the selected clips may be dropped on `item`.
  std::function<bool(const QTreeWidgetItem* item)> accepts_drop_on;
  // Moves the selected clips into the category.
  std::function<void(qint64 category_id)> drop_on_category;
};

// Clips dragged from the list onto a category of the tree: the drag carries
// their ids, and a drop moves the selected clips there. A drop writes the
// store, so its errors end in the error guard, never inside Qt's drag loop.
class ClipDragAndDrop : public QObject {
  Q_OBJECT
 public:
  explicit ClipDragAndDrop(ClipDragServices services, QObject* parent = nullptr);

  // Starts dragging the selected rows (the view asks when the mouse moves
  // with the button down).
  void StartDrag();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool TreeDragEvent(QEvent* event);

  ClipDragServices s_;
};

}  // namespace scrapwell
