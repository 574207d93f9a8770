#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <vector>

class QTreeWidgetItem;

namespace scrapwell {

class ClipListModel;
class ClipListView;
class TfrmMain;

// The clip list (`lstDetails`): the clips of the current category, newest
// first. Fills the list, keeps the commands in step with the selection,
// sorts, deletes, moves rows onto categories and opens clip addresses. It
// works on the main window's shared state and store.
class ClipList : public QObject {
  Q_OBJECT
 public:
  // `window.lstDetails` must be a ClipListView; the list puts its model there.
  explicit ClipList(TfrmMain& window);

  ClipListModel& model() { return *model_; }

  // Reloads the rows for the category of the selected tree node (the first
  // node when none is selected) and sets the status text.
  void FillClipList();
  // Removes every row (the Trash was emptied while shown, say).
  void Clear();
  // Selects the first row, if any, and shows its clip.
  void ShowFirstClip();
  // A newly stored clip of the shown category goes on top. Returns its row
  // (0), or -1 when the clip cannot be read.
  int InsertClipAtTop(qint64 clip_id);

  // The row click: shows the selected clip and fits the commands to it.
  void lstDetailsClick();
  // The selection changed: enables the commands that fit it.
  void lstDetailsChange();
  // A click on header `column` (0-6; the hidden column counts as 6).
  void lstDetailsColumnClick(int column);
  // Deletes the selected clips: to the Trash, or for good inside the Trash.
  void popDetDelClick();
  void SelectAll();
  void DeselectAllClips();
  // The double-click and Enter action, as the "DblClick" setting names it.
  void DoubleClick();

  // Whether rows dragged from the list may be dropped on `item`: any category
  // but the shown one and the display root.
  bool AcceptsDropOn(const QTreeWidgetItem* item) const;
  // Moves the selected clips into `category_id`; nothing when it is the
  // shown category.
  void DropOnCategory(qint64 category_id);

  // Opens a web address with the user's browser.
  void LaunchURL(const QString& address);

  // Row whose clip the commands act on (the focused row when it is selected,
  // else the first selected one); -1 when none is selected.
  int SelectedRow() const;
  qint64 SelectedClipId() const;
  int sort_column() const { return sort_column_; }
  bool sort_descending() const { return descending_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectCommands();
  void StartDrag();
  void UpdateStatusText();
  std::vector<int> SelectedRows() const;
  void SelectRow(int row);
  void EnableTextCommands(bool enabled);
  void SetEnabled(std::initializer_list<const char*> names, bool enabled);
  void SetViewerMenuEnabled(const QString& caption, bool enabled);
  void OnLinkClicked(const QModelIndex& index, const QPoint& at);
  bool TreeDragEvent(QEvent* event);

  TfrmMain& window_;
  ClipListModel* model_;
  ClipListView* view_;
  QString category_name_;
  int sort_column_ = 0;
  bool descending_ = false;
  bool deleting_ = false;
  bool click_in_progress_ = false;
  // Where the last click in the list ended, to tell a click on a link's text.
  QPoint last_release_pos_;
};

}  // namespace scrapwell
