#include "mainwindow/list/clip_list.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSet>
#include <QTreeWidget>
#include <algorithm>
#include <exception>

#include "clips/busy_cursor.h"
#include "clips/capture_state.h"
#include "clips/clip_session.h"
#include "dialogs/tfrm_properties.h"
#include "mainwindow/common/category_tree_widget.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/list/clip_command_states.h"
#include "mainwindow/list/clip_drag.h"
#include "mainwindow/list/clip_id_loader.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/list/clip_list_sort.h"
#include "mainwindow/list/clip_list_view.h"
#include "store/category_statements.h"
#include "store/clip_list_rows.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/transaction.h"

namespace scrapwell {
namespace {

constexpr int kStatusPanel = 2;
constexpr int kMessagePanel = 0;

// Colours are stored as 0x00BBGGRR.
QColor ColorFromSetting(int value) {
  return QColor::fromRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

ClipList::ClipList(ClipListServices services, QObject* parent)
    : QObject(parent), s_(services), view_(&services.view) {
  model_ = new ClipListModel(this);
  // Rows are read as they are shown; the store may be opened later than
  // the list is made.
  model_->set_row_reader([this](const std::vector<qint64>& ids) {
    const ClipStore* store = s_.session.store.get();
    return store ? ReadClipRowsOf(*store, ids) : std::vector<ClipRow>{};
  });
  id_loader_ =
      new ClipIdLoader([this] { return static_cast<const ClipStore*>(s_.session.store.get()); },
                       [this](const ClipIdsRead& piece) { AppendListedIds(piece); }, this);
  // Pieces wait while a delete or a move that lets events run works on rows.
  id_loader_->set_hold([this] { return deleting_ || s_.state.list_quiet; });
  view_->set_all_rows_needed([this] { RunGuarded([this] { CompleteListing(); }); });
  view_->setModel(model_);
  view_->setColumnHidden(kClipIdColumn, true);
  view_->header()->setSortIndicator(sort_column_, Qt::AscendingOrder);
  view_->viewport()->installEventFilter(this);
  drag_ =
      new ClipDragAndDrop({*view_, s_.category_tree, s_.state, [this] { return SelectedClipIds(); },
                           [this] { return click_in_progress_; },
                           [this](const QTreeWidgetItem* item) { return AcceptsDropOn(item); },
                           [this](qint64 category_id) { DropOnCategory(category_id); }},
                          this);
  ConnectCommands();
}

void ClipList::ConnectCommands() {
  // Handlers that can write the store run through the error guard.
  connect(view_, &QAbstractItemView::clicked, this, Guarded([this](const QModelIndex& index) {
            lstDetailsClick();
            if (ClickedOnAddress(*view_, index, last_release_pos_)) {
              LaunchURL(index.data().toString());
            }
          }));
  connect(view_, &QAbstractItemView::doubleClicked, this, Guarded([this] { DoubleClick(); }));
  connect(view_, &ClipListView::EnterPressed, this, Guarded([this] { DoubleClick(); }));
  connect(view_, &ClipListView::NavigationKeyReleased, this, Guarded([this] {
            QCoreApplication::processEvents();
            lstDetailsClick();
          }));
  connect(view_, &ClipListView::DeletePressed, this, Guarded([this] {
            popDetDelClick();
            s_.state.last_shown_row = -1;
          }));
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ClipList::lstDetailsChange);
  connect(view_->header(), &QHeaderView::sectionClicked, this,
          Guarded([this](int column) { lstDetailsColumnClick(column); }));
  // A right click shows the clip before the pop-up opens.
  connect(&s_.popup, &QMenu::aboutToShow, this, Guarded([this] { lstDetailsClick(); }));

  const CommandSet& commands = s_.commands;
  commands.OnTriggered({Command::mnuDel, Command::popDeleteClip, Command::tbDelete}, this,
                       [this] { popDetDelClick(); });
  commands.OnTriggered({Command::SelectAll1, Command::popSelectAll}, this, [this] { SelectAll(); });
  commands.OnTriggered({Command::mnuProp, Command::tbProperties, Command::popItemProperties}, this,
                       [this] { EditProperties(); });
  commands.OnTriggered(Command::mnuHKs, this, [this] {
    BusyCursor busy;
    FillClipList();
  });
  commands.OnTriggered({Command::mnuLaunchURL, Command::tbLaunch}, this, [this] {
    const int row = SelectedRow();
    if (row >= 0) LaunchURL(model_->Row(row).url);
  });
}

qint64 ClipList::CurrentCategoryId() const { return CategoryIdOf(s_.category_tree.currentItem()); }

void ClipList::ShowSelectedClip(bool keep_tab) {
  captured_clip_waits_ = false;
  emit ShowClipRequested(SelectedClipId(), keep_tab);
}

void ClipList::WriteBackShownClip() {
  if (s_.write_back_shown_clip) s_.write_back_shown_clip();
}

void ClipList::FillClipList() {
  const QTreeWidget& tree = s_.category_tree;
  const QTreeWidgetItem* node = tree.currentItem() ? tree.currentItem() : tree.topLevelItem(0);
  const qint64 category_id = CategoryIdOf(node);
  const ClipStore* store = s_.session.store.get();
  const bool hotkey_only = s_.commands.IsChecked(Command::mnuHKs);
  const Settings& settings = s_.session.settings;
  model_->SetLinkColor(settings.LinksShown() ? ColorFromSetting(settings.URLColor) : QColor());
  ClipIdsRead read = id_loader_->Start(category_id, hotkey_only);
  model_->SetClipIds(std::move(read.ids));
  listed_category_id_ = category_id;
  listed_hotkey_only_ = hotkey_only;
  view_->setColumnHidden(kClipIdColumn, true);
  category_name_ = store ? CategoryName(*store, category_id) : QString();
  UpdateStatusText();
  // A read that failed would otherwise pass for an empty (or short) category.
  if (!read.error.isEmpty()) {
    emit StatusText(kMessagePanel, "The clip list could not be read: " + read.error);
  }
  // The old selection went with the old rows.
  lstDetailsChange();
}

void ClipList::CompleteListing() { AppendListedIds(id_loader_->ReadRest()); }

void ClipList::AppendListedIds(const ClipIdsRead& read) {
  model_->AppendClipIds(read.ids);
  if (!s_.state.list_quiet) UpdateStatusText();
  if (!read.error.isEmpty()) {
    emit StatusText(kMessagePanel, "The clip list could not be read: " + read.error);
  }
}

void ClipList::Clear() {
  id_loader_->Stop();
  model_->SetRows({});
  s_.state.last_shown_row = -1;
  ShowSelectedClip();
  UpdateStatusText();
  lstDetailsChange();
}

void ClipList::ShowSearchResults(std::vector<qint64> clip_ids) {
  id_loader_->Stop();
  model_->SetClipIds(std::move(clip_ids));
  listed_category_id_ = kSearchResults;
  listed_hotkey_only_ = false;
  view_->setColumnHidden(kClipIdColumn, true);
  s_.state.last_shown_row = -1;
  UpdateStatusText();
  lstDetailsChange();
}

void ClipList::ShowFirstClip() {
  if (model_->rowCount() == 0) return;
  SelectRow(0);
  BusyCursor busy;
  ShowRow(0, /*keep_tab=*/false);
  s_.state.last_shown_row = 0;
}

int ClipList::InsertClipAtTop(qint64 clip_id) {
  const ClipStore* store = s_.session.store.get();
  std::optional<ClipRow> row = store ? ReadClipRow(*store, clip_id) : std::nullopt;
  if (!row) return -1;
  model_->InsertTopRow(std::move(*row));
  // The viewer still shows the same clip, which now stands one row lower.
  if (s_.state.last_shown_row >= 0) ++s_.state.last_shown_row;
  if (!s_.state.list_quiet) UpdateStatusText();
  return 0;
}

void ClipList::ShowCapturedClip(qint64 clip_id, bool inserted, bool in_sight) {
  if (inserted) InsertClipAtTop(clip_id);
  // The viewer reloads even when the top row was shown before (appended
  // text).
  s_.state.last_shown_row = -1;
  // Selecting the top row replaces the selection; clearing it first would
  // turn the clip commands off and on again, and every toolbar and menu
  // showing them would be laid out and drawn anew for each copy.
  if (model_->rowCount() == 0) DeselectAllClips();
  if (in_sight) {
    ShowFirstClip();
    return;
  }
  // Nobody sees the viewer: laying out every copy there would be work for
  // nothing while one copies in other programs. The edits of the clip it
  // shows stay in it and are written back when the next one is shown.
  if (model_->rowCount() == 0) return;
  SelectRow(0);
  captured_clip_waits_ = true;
}

void ClipList::ShowClipOnReturn() {
  if (!captured_clip_waits_) return;
  const int row = SelectedRow();
  if (row < 0) {
    ShowSelectedClip();
    return;
  }
  BusyCursor busy;
  ShowRow(row, /*keep_tab=*/false);
  s_.state.last_shown_row = row;
}

void ClipList::UpdateStatusText() {
  if (showing_search_results()) {
    emit StatusText(kStatusPanel,
                    "Search Results - " + QString::number(model_->rowCount()) + " items        ");
    return;
  }
  emit StatusText(kStatusPanel,
                  category_name_ + " - " + QString::number(model_->rowCount()) + " items     ");
}

int ClipList::SelectedRow() const {
  const QItemSelectionModel* selection = view_->selectionModel();
  const QModelIndex current = selection->currentIndex();
  if (current.isValid() && selection->isRowSelected(current.row())) return current.row();
  const std::vector<int> rows = SelectedRows();
  return rows.empty() ? -1 : rows.front();
}

qint64 ClipList::SelectedClipId() const {
  const int row = SelectedRow();
  return row < 0 ? 0 : model_->ClipIdAt(row);
}

std::optional<ClipRow> ClipList::SelectedClip() const {
  const int row = SelectedRow();
  if (row < 0) return std::nullopt;
  return model_->Row(row);
}

std::vector<ClipRow> ClipList::SelectedClips() const {
  std::vector<ClipRow> clips;
  for (int row : SelectedRows()) clips.push_back(model_->Row(row));
  return clips;
}

std::vector<qint64> ClipList::SelectedClipIds() const {
  std::vector<qint64> ids;
  for (int row : SelectedRows()) ids.push_back(model_->ClipIdAt(row));
  return ids;
}

std::vector<int> ClipList::SelectedRows() const {
  std::vector<int> rows;
  // Ranges, not indexes: selecting every row of a large list stays cheap.
  for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void ClipList::SelectRow(int row) {
  const QModelIndex index = model_->index(row, 0);
  view_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(index);
}

void ClipList::lstDetailsClick() {
  // A page loading in the browser tab does not hold the click up: pages
  // load beside the window's own events.
  click_in_progress_ = true;
  const int row = SelectedRow();
  {
    BusyCursor busy;
    view_->setColumnHidden(kClipIdColumn, true);
    // Clicking through clips keeps the tab the user was reading.
    if (row >= 0 && row != s_.state.last_shown_row) ShowRow(row, /*keep_tab=*/true);
  }
  s_.state.last_shown_row = row;
  click_in_progress_ = false;
  if (row >= 0 && s_.commands.IsChecked(Command::mnuURLOnSelect) &&
      !model_->Row(row).url.isEmpty()) {
    LaunchURL(model_->Row(row).url, /*to_front=*/false);
  }
}

void ClipList::ShowRow(int row, bool keep_tab) {
  FitCommandsToShownRow(s_.commands, model_->Row(row));
  ShowSelectedClip(keep_tab);
}

void ClipList::lstDetailsChange() {
  if (s_.state.list_quiet || deleting_) return;
  FitCommandsToSelection(s_.commands, SelectedClip(), s_.state.browser_available);
}

void ClipList::lstDetailsColumnClick(int column) {
  column = std::min(column, static_cast<int>(kHotkeyColumn));
  CompleteListing();
  if (column == sort_column_) descending_ = !descending_;
  sort_column_ = column;
  BusyCursor busy;
  const ListedClips listed{model_->clip_ids(), showing_search_results(), listed_category_id_,
                           listed_hotkey_only_};
  model_->Reorder(SortedClipOrder(s_.session.store.get(), listed, column, descending_));
  view_->header()->setSortIndicator(column, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  s_.state.last_shown_row = -1;
}

void ClipList::popDetDelClick() {
  const std::vector<int> rows = SelectedRows();
  ClipStore* store = s_.session.store.get();
  if (rows.empty() || !store) return;
  // Edits go with the clip to the Trash; written after the delete, they
  // would land on a clip that is gone.
  WriteBackShownClip();
  const int first = rows.front();
  const qint64 current = CurrentCategoryId();
  const qint64 trash = s_.session.categories.trash_cat_id.toLongLong();
  std::exception_ptr failure;
  deleting_ = true;
  bool moved_to_trash = false;
  const std::vector<int> handled = WriteEachInTransaction(
      *store, rows,
      [&](int row) {
        moved_to_trash |=
            TrashClip(*store, model_->ClipIdAt(row), current, trash) == TrashOutcome::kMovedToTrash;
      },
      failure);
  // Clips handled so far stay deleted; their rows go before any error shows.
  model_->RemoveRows(handled);
  if (moved_to_trash && !handled.empty()) emit TrashHoldsClips(true);
  // Copying a deleted clip's content again must store it anew.
  s_.capture_state.last_captured_text.clear();
  deleting_ = false;
  if (!s_.state.list_quiet) UpdateStatusText();
  if (failure) {
    ShowSelectedClip();
    s_.state.last_shown_row = -1;
    lstDetailsChange();
    std::rethrow_exception(failure);
  }
  if (current == trash && model_->rowCount() == 0) emit TrashHoldsClips(false);
  const int count = model_->rowCount();
  if (count > 0) SelectRow(first < count ? first : 0);
  // With no row left the viewer lets go of the deleted clip.
  ShowSelectedClip();
  s_.state.last_shown_row = -1;
  lstDetailsChange();
}

void ClipList::SelectAll() { view_->selectAll(); }

void ClipList::DeselectAllClips() { view_->selectionModel()->clearSelection(); }

void ClipList::EditProperties() {
  ClipStore* store = s_.session.store.get();
  const qint64 clip_id = SelectedClipId();
  if (!store || clip_id == 0) return;
  // The comments being edited go to the store first: the dialog shows them,
  // and a later write-back must not put the old ones over what it saved.
  WriteBackShownClip();
  QWidget* window = s_.view.window();
  const std::optional<ClipPropertyValues> written = TfrmProperties::Edit(
      {*store, clip_id,
       [window](const QString& text) { QMessageBox::information(window, "Scrapwell", text); }},
      window);
  if (written) {
    model_->SetClipProperties(clip_id, *written);
    // The viewer shows the clip's comments as written.
    if (SelectedClipId() == clip_id) emit ShowClipRequested(clip_id, /*keep_tab=*/true);
  }
  // A hotkey given, changed or taken away works from now on.
  emit HotkeysChanged();
}

void ClipList::DoubleClick() {
  if (SelectedRow() < 0) return;
  switch (s_.session.settings.DblClick) {
    case 1:
      s_.commands[Command::mnuProp].trigger();
      break;
    case 2:
      emit CopyClipRequested(SelectedClipId());
      break;
    default:
      break;
  }
}

bool ClipList::AcceptsDropOn(const QTreeWidgetItem* item) const {
  if (!item || !item->parent()) return false;  // nothing, or the display root
  return CategoryIdOf(item) != CurrentCategoryId();
}

void ClipList::DropOnCategory(qint64 category_id) {
  MoveRowsToCategory(SelectedRows(), category_id);
}

bool ClipList::MoveSelectedClipTo(qint64 category_id) {
  const int row = SelectedRow();
  if (row < 0) return false;
  MoveRowsToCategory({row}, category_id);
  return true;
}

void ClipList::MoveRowsToCategory(const std::vector<int>& rows, qint64 category_id) {
  ClipStore* store = s_.session.store.get();
  if (!store || category_id == CurrentCategoryId() || rows.empty()) return;
  WriteBackShownClip();
  std::exception_ptr failure;
  deleting_ = true;
  const std::vector<int> handled = WriteEachInTransaction(
      *store, rows, [&](int row) { SetClipCategory(*store, model_->ClipIdAt(row), category_id); },
      failure);
  RemoveMovedRows(handled, failure);
}

void ClipList::RemoveMovedRows(const std::vector<int>& rows, const std::exception_ptr& failure) {
  model_->RemoveRows(rows);
  deleting_ = false;
  QCoreApplication::processEvents();
  // Nothing is selected now: the viewer lets go of the moved clip.
  ShowSelectedClip();
  if (!s_.state.list_quiet) UpdateStatusText();
  s_.state.last_shown_row = -1;
  lstDetailsChange();
  if (failure) std::rethrow_exception(failure);
}

void ClipList::RemoveMovedClips(const std::vector<qint64>& clip_ids) {
  const QSet<qint64> moved(clip_ids.begin(), clip_ids.end());
  std::vector<int> gone;
  const std::vector<qint64>& ids = model_->clip_ids();
  for (size_t row = 0; row < ids.size(); ++row) {
    if (moved.contains(ids[row])) gone.push_back(int(row));
  }
  deleting_ = true;
  RemoveMovedRows(gone, nullptr);
}

void ClipList::LaunchURL(const QString& address, bool to_front) {
  const QString refused =
      OpenClipAddress(s_.address_openers, s_.session.settings.URLLaunch == 1, address, to_front);
  if (!refused.isEmpty()) emit StatusText(kMessagePanel, refused);
}

bool ClipList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    last_release_pos_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace scrapwell
