#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "mainwindow/common/clip_selection.h"
#include "mainwindow/list/clip_links.h"
#include "store/clip_list_rows.h"

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace scrapwell {

class ClipDragAndDrop;
class ClipIdLoader;
class ClipListModel;
class ClipListView;
class CommandSet;
struct CaptureState;
struct ClipSession;
struct MainState;

// What the clip list works with; everything outlives the list.
struct ClipListServices {
  ClipSession& session;
  MainState& state;
  // A deleted clip's text is forgotten by the duplicate check.
  CaptureState& capture_state;
  const CommandSet& commands;
  // `lstDetails`; the list puts its model there.
  ClipListView& view;
  // `etCategories`: its current node is the category shown; rows are
  // dropped on its nodes.
  QTreeWidget& category_tree;
  // `DetPop`: a right click shows the clip before it opens.
  QMenu& popup;
  // Where "Launch URL" and the address links open a clip's address.
  ClipAddressOpeners address_openers{};
  // Writes the user's edits of the shown clip back to the store; called
  // before the list lets go of that clip (another category, a delete, a
  // move). May be empty.
  std::function<void()> write_back_shown_clip{};
};

// The clip list (`lstDetails`): the clips of the current category, newest
// first. Fills the list, keeps the commands in step with the selection,
// sorts, deletes, moves rows onto categories and opens clip addresses.
// Reports by signals what the window shows elsewhere; other parts see its
// selection through ClipSelection.
class ClipList : public QObject, public ClipSelection {
  Q_OBJECT
 public:
  explicit ClipList(ClipListServices services, QObject* parent = nullptr);

  ClipListModel& model() { return *model_; }

  // Reloads the rows for the category of the selected tree node (the first
  // node when none is selected) and sets the status text. A read that fails
  // is reported once on status panel 0, with the rows read before it listed.
  void FillClipList();
  // Lists at once the rows of the shown category still to come in (a long
  // category comes in pieces after its first rows are shown).
  void CompleteListing();
  // Removes every row (the Trash was emptied while shown, say).
  void Clear();
  // Lists the clips `clip_ids` (search hits, in that order) in place of the
  // category's, with "Search Results - <n> items" as the status text, until
  // a category is filled again. New captures are not added to them.
  void ShowSearchResults(std::vector<qint64> clip_ids);
  bool showing_search_results() const { return listed_category_id_ == kSearchResults; }
  // Selects the first row, if any, and shows its clip on the "Clip" tab.
  // Unlike a click it opens no address.
  void ShowFirstClip();
  // A newly stored clip of the shown category goes on top. Returns its row
  // (0), or -1 when the clip cannot be read.
  int InsertClipAtTop(qint64 clip_id);
  // A capture stored `clip_id` in the shown category, as a new clip
  // (`inserted`) or appended to a listed one: the top row is selected and
  // shown, on the "Clip" tab, without opening its address. Out of sight
  // (`in_sight` false: the window minimised or hidden to the tray) the
  // top row is selected, and its clip waits for ShowClipOnReturn.
  void ShowCapturedClip(qint64 clip_id, bool inserted, bool in_sight = true);
  // The window is back in sight: a captured clip that waited is shown now.
  void ShowClipOnReturn();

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
  // "Item Properties": the properties dialog for the selected clip; its row
  // shows what was saved.
  void EditProperties();

  // Whether rows dragged from the list may be dropped on `item`: any category
  // but the shown one and the display root.
  bool AcceptsDropOn(const QTreeWidgetItem* item) const;
  // Moves the selected clips into `category_id`; nothing when it is the
  // shown category.
  void DropOnCategory(qint64 category_id);
  // Moves the clip of the selected row (the current one of several) to the
  // category and takes its row out of the list. False when no row is
  // selected; nothing moves to the category listed now.
  bool MoveSelectedClipTo(qint64 category_id);
  // Clips `clip_ids` were moved to other categories (the rules filed them):
  // their rows go, and the viewer and the status follow.
  void RemoveMovedClips(const std::vector<qint64>& clip_ids);

  // Opens a web address: in the "Web Browser" tab when the setting
  // "URLLaunch" is 1 (brought to the front when `to_front`), else, and for
  // a mail address, with the program the desktop uses for it. Only what
  // passes the list's address check opens (WebAddressUrl).
  void LaunchURL(const QString& address, bool to_front = true);

  // ClipSelection.
  int SelectedRow() const override;
  qint64 SelectedClipId() const override;
  std::optional<ClipRow> SelectedClip() const override;
  std::vector<ClipRow> SelectedClips() const override;
  std::vector<qint64> SelectedClipIds() const override;
  qint64 CurrentCategoryId() const override;
  // Selects `row` alone, makes it current and scrolls to it.
  void SelectRow(int row);
  int sort_column() const { return sort_column_; }
  bool sort_descending() const { return descending_; }
  // The category whose clips the list holds (filled for it last);
  // kSearchResults while it holds search hits.
  qint64 listed_category_id() const { return listed_category_id_; }
  static constexpr qint64 kSearchResults = -1;

 signals:
  // The user asked to put the clip on the clipboard (the double-click
  // action "copy").
  void CopyClipRequested(qint64 clip_id);
  // The clips' hotkeys may have changed (the properties dialog closed).
  void HotkeysChanged();
  // The viewer shows `clip_id` (0: no clip). `keep_tab`: the tab the user
  // was reading stays in front.
  void ShowClipRequested(qint64 clip_id, bool keep_tab);
  // Text for status panel `panel` (2: category and count; 0: notes and
  // messages).
  void StatusText(int panel, const QString& text);
  // Deleting moved clips into the Trash (true) or emptied the shown Trash.
  void TrashHoldsClips(bool holds_clips);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectCommands();
  void UpdateStatusText();
  // Rows that came in for the listed category go at the end.
  void AppendListedIds(const ClipIdsRead& read);
  std::vector<int> SelectedRows() const;

  void ShowSelectedClip(bool keep_tab = false);
  // Fits the row's commands to `row` and shows its clip.
  void ShowRow(int row, bool keep_tab);
  void WriteBackShownClip();
  // After clips of `rows` (ascending) moved to another category: their rows
  // go, the viewer and status follow, and `failure`, if any, is raised.
  void MoveRowsToCategory(const std::vector<int>& rows, qint64 category_id);
  void RemoveMovedRows(const std::vector<int>& rows, const std::exception_ptr& failure);

  ClipListServices s_;
  ClipListModel* model_;
  ClipIdLoader* id_loader_;
  ClipDragAndDrop* drag_;
  ClipListView* view_;
  QString category_name_;
  // The category and filter the list was filled from.
  qint64 listed_category_id_ = 0;
  bool listed_hotkey_only_ = false;
  int sort_column_ = 0;
  bool descending_ = false;
  bool deleting_ = false;
  bool click_in_progress_ = false;
  // A clip captured out of sight has yet to be shown.
  bool captured_clip_waits_ = false;
  // Where the last click in the list ended, to tell a click on a link's text.
  QPoint last_release_pos_;
};

}  // namespace scrapwell
