#include "mainwindow/clip_list.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <exception>
#include <limits>

#include "clips/busy_cursor.h"
#include "clips/capture_state.h"
#include "clips/clip_session.h"
#include "dialogs/tfrm_properties.h"
#include "mainwindow/category_tree_widget.h"
#include "mainwindow/clip_id_loader.h"
#include "mainwindow/clip_list_model.h"
#include "mainwindow/clip_list_sort.h"
#include "mainwindow/clip_list_view.h"
#include "mainwindow/commands.h"
#include "mainwindow/main_state.h"
#include "mainwindow/web_address.h"
#include "store/category_statements.h"
#include "store/clip_list_rows.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/hotkey_text.h"
#include "store/transaction.h"

namespace scrapwell {
namespace {

// Dragged rows carry their clip ids, one decimal id per line.
constexpr char kClipIdsMimeType[] = "application/x-scrapwell-clip-ids";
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
  view_->set_drag_handler([this] { StartDrag(); });
  view_->viewport()->installEventFilter(this);
  s_.category_tree.setAcceptDrops(true);
  s_.category_tree.viewport()->installEventFilter(this);
  ConnectCommands();
}

void ClipList::ConnectCommands() {
  // Handlers that can write the store run through the error guard.
  connect(view_, &QAbstractItemView::clicked, this, Guarded([this](const QModelIndex& index) {
            lstDetailsClick();
            OnLinkClicked(index, last_release_pos_);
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
  const ClipRow& clip = model_->Row(row);
  s_.commands.SetEnabled({Command::mnuLaunchURL, Command::tbLaunch}, !clip.url.isEmpty());
  s_.commands.SetEnabled(
      {Command::tbReformat, Command::MergeClips1, Command::popMergeToClip, Command::popMergeToFile},
      !IsPictureClipType(clip.type));
  ShowSelectedClip(keep_tab);
}

void ClipList::lstDetailsChange() {
  if (s_.state.list_quiet || deleting_) return;
  const int row = SelectedRow();
  const bool selected = row >= 0;
  using C = Command;
  s_.commands.SetEnabled(
      {C::tbProperties, C::tbDelete, C::tbCopy, C::tbSMTP, C::mnuCut, C::mnuDel, C::mnuCopy,
       C::popCopyClip, C::popDeleteClip, C::popItemProperties, C::mnuProp, C::SaveAs1, C::mnuSMTP,
       C::Print1, C::PrintPreview1, C::PrintSelectedClips1, C::mnuProcessRules, C::popViewerSaveAs},
      selected);
  const bool text = selected && !IsPictureClipType(model_->Row(row).type);
  EnableTextCommands(text);
  // The toolbar's Reformat follows the shown clip, not an empty selection:
  // only a selected picture turns it off here.
  if (selected) s_.commands[C::tbReformat].setEnabled(text);
}

// Commands that work on text only: a picture leaves them off.
void ClipList::EnableTextCommands(bool enabled) {
  using C = Command;
  s_.commands.SetEnabled({C::MergeClips1, C::popMergeToFile, C::popMergeToClip, C::mnuFindInClip,
                          C::mnuReplace, C::ReformatClip1, C::mnuChangeCase, C::SpellcheckClip1},
                         enabled);
  s_.commands.SetEnabled({C::mnuViewHTML, C::popViewHTML}, enabled && s_.state.browser_available);
}

// The sorted column's values only, read in one go and lined up with the
// rows: a list of any length is sorted without reading every cell.
std::vector<int> ClipList::SortedOrder(int column) const {
  const ClipStore* store = s_.session.store.get();
  const std::vector<qint64>& ids = model_->clip_ids();
  if (column == kDateColumn) {
    std::vector<double> dates(ids.size(), std::numeric_limits<double>::lowest());
    if (store && !ids.empty()) {
      const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
      const QHash<qint64, double> stored = ReadStoredClipDates(*store, *lowest, *highest);
      for (size_t i = 0; i < ids.size(); ++i) dates[i] = stored.value(ids[i], dates[i]);
    }
    return OrderByDate(dates, descending_);
  }
  std::vector<QString> values(ids.size());
  if (store && !ids.empty()) {
    // Search hits come from any category: their column is read by id range.
    const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
    const QHash<qint64, QString> stored =
        showing_search_results()
            ? ReadClipColumnBetween(*store, *lowest, *highest, column)
            : ReadClipColumn(*store, listed_category_id_, listed_hotkey_only_, column);
    for (size_t i = 0; i < ids.size(); ++i) {
      values[i] = stored.value(ids[i]);
      // The hotkey cell shows the keys in words; the sort follows the cell.
      if (column == kHotkeyColumn) values[i] = HotkeyDisplayText(values[i]);
    }
  }
  if (column == kSizeColumn) return OrderBySize(values, descending_);
  return OrderByCaption(std::move(values), descending_);
}

void ClipList::lstDetailsColumnClick(int column) {
  column = std::min(column, static_cast<int>(kHotkeyColumn));
  CompleteListing();
  if (column == sort_column_) descending_ = !descending_;
  sort_column_ = column;
  BusyCursor busy;
  model_->Reorder(SortedOrder(column));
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

void ClipList::FilterSelectedClips(
    const std::function<std::optional<qint64>(const ClipRow&)>& target) {
  ClipStore* store = s_.session.store.get();
  if (!store) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  WriteBackShownClip();
  struct Move {
    qint64 clip_id;
    qint64 category_id;
  };
  std::vector<Move> moves;
  const qint64 shown_category = CurrentCategoryId();
  for (int row : rows) {
    const ClipRow clip = model_->Row(row);
    const std::optional<qint64> category = target(clip);
    if (category && *category != shown_category) moves.push_back({clip.id, *category});
  }
  if (moves.empty()) return;
  std::exception_ptr failure;
  deleting_ = true;
  const std::vector<Move> moved = WriteEachInTransaction(
      *store, moves,
      [&](const Move& move) { SetClipCategory(*store, move.clip_id, move.category_id); }, failure);
  QSet<qint64> moved_ids;
  for (const Move& move : moved) moved_ids.insert(move.clip_id);
  std::vector<int> gone;
  const std::vector<qint64>& ids = model_->clip_ids();
  for (size_t row = 0; row < ids.size(); ++row) {
    if (moved_ids.contains(ids[row])) gone.push_back(int(row));
  }
  RemoveMovedRows(gone, failure);
}

void ClipList::StartDrag() {
  if (click_in_progress_) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  QStringList ids;
  for (int row : rows) ids.append(QString::number(model_->ClipIdAt(row)));
  auto* data = new QMimeData;
  data->setData(kClipIdsMimeType, ids.join('\n').toLatin1());
  auto* drag = new QDrag(view_);
  drag->setMimeData(data);
  s_.state.clip_dragging = true;
  drag->exec(Qt::MoveAction);
  s_.state.clip_dragging = false;
  s_.state.last_shown_row = -1;
}

bool ClipList::TreeDragEvent(QEvent* event) {
  auto* drag = static_cast<QDropEvent*>(event);
  if (!drag->mimeData()->hasFormat(kClipIdsMimeType)) return false;
  if (event->type() == QEvent::DragEnter) {
    drag->acceptProposedAction();
    return true;
  }
  const QTreeWidgetItem* item = s_.category_tree.itemAt(drag->position().toPoint());
  if (!AcceptsDropOn(item)) {
    drag->ignore();
    return true;
  }
  drag->acceptProposedAction();
  if (event->type() == QEvent::Drop) DropOnCategory(CategoryIdOf(item));
  return true;
}

void ClipList::OnLinkClicked(const QModelIndex& index, const QPoint& at) {
  if (!index.isValid() || !model_->link_color().isValid()) return;
  const QString text = index.data().toString();
  if (!IsWebAddress(text)) return;
  // Only the column made for addresses opens what merely looks like one;
  // elsewhere the text must name its scheme.
  if (index.column() != kUrlColumn && !text.contains("://")) return;
  const QRect cell = view_->visualRect(index);
  QFont font = view_->font();
  font.setUnderline(true);
  int text_left = cell.left() + view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
  if (index.column() == kNameColumn) text_left += view_->iconSize().width() + 4;
  if (at.x() > text_left + QFontMetrics(font).horizontalAdvance(text) + 4) return;
  LaunchURL(text);
}

void ClipList::LaunchURL(const QString& address, bool to_front) {
  const QUrl url = WebAddressUrl(address);
  if (!url.isValid()) {
    emit StatusText(kMessagePanel, "Not a web address: " + address.trimmed());
    return;
  }
  // A tab that could not be made leaves the address to the desktop.
  const bool in_tab = s_.session.settings.URLLaunch == 1 && url.scheme() != "mailto" &&
                      s_.open_in_browser_tab && s_.open_in_browser_tab(url, to_front);
  if (!in_tab && s_.open_address) s_.open_address(url);
}

bool ClipList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    last_release_pos_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  }
  if (watched == s_.category_tree.viewport() &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
       event->type() == QEvent::Drop)) {
    // A drop moves clips in the store: its errors end here, not inside Qt.
    bool handled = true;
    RunGuarded([&] { handled = TreeDragEvent(event); });
    return handled;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace scrapwell
