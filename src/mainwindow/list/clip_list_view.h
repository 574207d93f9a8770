#pragma once

#include <QHeaderView>
#include <QTableView>
#include <functional>

namespace scrapwell {

// The clip list's report view: whole rows, several at once, a fixed row
// height; it tells its owner about the keys and drags the list acts on.
// A table, not a tree: a tree view keeps an item of its own for every row,
// which a list of a million clips would feel at every fill.
class ClipListView : public QTableView {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 19;

  explicit ClipListView(QWidget* parent = nullptr);

  // The column headers.
  QHeaderView* header() const { return horizontalHeader(); }

  // Runs the drag of the selected rows when the user starts one; the view
  // does not drag by itself.
  void set_drag_handler(std::function<void()> handler) { drag_handler_ = std::move(handler); }
  // Called before the view goes to the last row or selects every row: the
  // rows of a long category may still be coming in.
  void set_all_rows_needed(std::function<void()> handler) { all_rows_needed_ = std::move(handler); }

  void selectAll() override;
  void setSelectionModel(QItemSelectionModel* selection_model) override;

 signals:
  // The Delete key alone was pressed (not repeated): Shift+Del reaches the
  // delete command through its shortcut instead, so one press deletes once.
  void DeletePressed();
  void EnterPressed();
  // A key that moves the selection was released.
  void NavigationKeyReleased();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void startDrag(Qt::DropActions supported_actions) override;
  // Home and End go to the first and last clip, as in a list, not to the
  // first and last column.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  std::function<void()> drag_handler_;
  std::function<void()> all_rows_needed_;
  // The headers' own selection, which nothing ever changes (see
  // setSelectionModel).
  QItemSelectionModel* header_selection_ = nullptr;
};

}  // namespace scrapwell
