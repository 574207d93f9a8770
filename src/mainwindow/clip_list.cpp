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
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <exception>

#include "mainwindow/category_tree_widget.h"
#include "mainwindow/clip_list_model.h"
#include "mainwindow/clip_list_query.h"
#include "mainwindow/clip_list_sort.h"
#include "mainwindow/clip_list_view.h"
#include "mainwindow/tfrm_main.h"
#include "mainwindow/web_address.h"
#include "platform/shell.h"
#include "store/category_statements.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/store_error.h"

namespace scrapwell {
namespace {

// Dragged rows carry their clip ids, one decimal id per line.
constexpr char kClipIdsMimeType[] = "application/x-scrapwell-clip-ids";
constexpr int kStatusPanel = 2;

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Colours are stored as 0x00BBGGRR.
QColor ColorFromSetting(int value) {
  return QColor::fromRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

bool IsPicture(const QString& type) {
  const QString trimmed = type.trimmed();
  return trimmed == kClipTypeBitmap || trimmed == kClipTypeMetafile;
}

// Runs `each` on the rows in one transaction: one disk sync for the lot
// instead of one per clip. A failing clip ends the walk and its error lands
// in `failure`; the clips handled before it stay written, as if each had been
// written on its own. Returns the rows that were handled.
template <typename Each>
std::vector<int> WriteEachRow(ClipStore& store, const std::vector<int>& rows, Each each,
                              std::exception_ptr& failure) {
  std::vector<int> handled;
  store.ExecSQL("BEGIN IMMEDIATE;");
  try {
    for (int row : rows) {
      each(row);
      handled.push_back(row);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    store.ExecSQL("COMMIT;");
  } catch (...) {
    try {
      store.ExecSQL("ROLLBACK;");
    } catch (const StoreError&) {
      // Already rolled back by SQLite; the commit's error is the one to show.
    }
    failure = std::current_exception();
    handled.clear();
  }
  return handled;
}

}  // namespace

ClipList::ClipList(TfrmMain& window)
    : QObject(&window), window_(window), view_(qobject_cast<ClipListView*>(window.lstDetails)) {
  Q_ASSERT(view_);
  model_ = new ClipListModel(this);
  view_->setModel(model_);
  view_->setColumnHidden(kClipIdColumn, true);
  view_->header()->setSortIndicator(sort_column_, Qt::AscendingOrder);
  view_->set_drag_handler([this] { StartDrag(); });
  view_->viewport()->installEventFilter(this);
  window_.etCategories->setAcceptDrops(true);
  window_.etCategories->viewport()->installEventFilter(this);
  ConnectCommands();
}

void ClipList::ConnectCommands() {
  connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    lstDetailsClick();
    OnLinkClicked(index, last_release_pos_);
  });
  connect(view_, &QAbstractItemView::doubleClicked, this, &ClipList::DoubleClick);
  connect(view_, &ClipListView::EnterPressed, this, &ClipList::DoubleClick);
  connect(view_, &ClipListView::NavigationKeyReleased, this, [this] {
    QCoreApplication::processEvents();
    lstDetailsClick();
  });
  connect(view_, &ClipListView::DeletePressed, this, [this] {
    popDetDelClick();
    window_.state().last_shown_row = -1;
  });
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ClipList::lstDetailsChange);
  connect(view_->header(), &QHeaderView::sectionClicked, this, &ClipList::lstDetailsColumnClick);
  // A right click shows the clip before the pop-up opens.
  connect(window_.DetPop, &QMenu::aboutToShow, this, &ClipList::lstDetailsClick);

  for (const char* name : {"mnuDel", "popDeleteClip", "tbDelete"}) {
    connect(window_.Action(name), &QAction::triggered, this, &ClipList::popDetDelClick);
  }
  for (const char* name : {"SelectAll1", "popSelectAll"}) {
    connect(window_.Action(name), &QAction::triggered, this, &ClipList::SelectAll);
  }
  connect(window_.Action("mnuHKs"), &QAction::triggered, this, [this] {
    WaitCursor busy;
    FillClipList();
  });
  for (const char* name : {"mnuLaunchURL", "tbLaunch"}) {
    connect(window_.Action(name), &QAction::triggered, this, [this] {
      const int row = SelectedRow();
      if (row >= 0) LaunchURL(model_->Row(row).url);
    });
  }
  connect(window_.etCategories, &QTreeWidget::currentItemChanged, this, [this] {
    if (window_.state().list_quiet) return;
    window_.state().last_shown_row = -1;
    FillClipList();
  });
}

void ClipList::FillClipList() {
  QTreeWidget* tree = window_.etCategories;
  const QTreeWidgetItem* node = tree->currentItem() ? tree->currentItem() : tree->topLevelItem(0);
  const qint64 category_id = CategoryIdOf(node);
  const ClipStore* store = window_.store();
  const bool hotkey_only = window_.Action("mnuHKs")->isChecked();
  const Settings& settings = window_.settings();
  model_->SetLinkColor(settings.LinksShown() ? ColorFromSetting(settings.URLColor) : QColor());
  model_->SetRows(store ? ReadClipRows(*store, category_id, hotkey_only) : std::vector<ClipRow>{});
  view_->setColumnHidden(kClipIdColumn, true);
  category_name_ = store ? CategoryName(*store, category_id) : QString();
  UpdateStatusText();
  // The old selection went with the old rows.
  lstDetailsChange();
}

void ClipList::Clear() {
  model_->SetRows({});
  window_.state().last_shown_row = -1;
  window_.ShowSelectedClip();
  UpdateStatusText();
  lstDetailsChange();
}

void ClipList::ShowFirstClip() {
  if (model_->rowCount() == 0) return;
  SelectRow(0);
  lstDetailsClick();
}

int ClipList::InsertClipAtTop(qint64 clip_id) {
  const ClipStore* store = window_.store();
  std::optional<ClipRow> row = store ? ReadClipRow(*store, clip_id) : std::nullopt;
  if (!row) return -1;
  model_->InsertTopRow(std::move(*row));
  // The viewer still shows the same clip, which now stands one row lower.
  if (window_.state().last_shown_row >= 0) ++window_.state().last_shown_row;
  if (!window_.state().list_quiet) UpdateStatusText();
  return 0;
}

void ClipList::UpdateStatusText() {
  window_.SetStatusPanelText(
      kStatusPanel, category_name_ + " - " + QString::number(model_->rowCount()) + " items     ");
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
  return row < 0 ? 0 : model_->Row(row).id;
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

void ClipList::SetEnabled(std::initializer_list<const char*> names, bool enabled) {
  for (const char* name : names) {
    if (QAction* action = window_.Action(name)) action->setEnabled(enabled);
  }
}

// The viewer's pop-up menu gets its items with the viewer; they are found by
// caption so the list follows whatever the viewer adds.
void ClipList::SetViewerMenuEnabled(const QString& caption, bool enabled) {
  if (!window_.ViewerPop) return;
  for (QAction* action : window_.ViewerPop->actions()) {
    if (action->text() == caption) action->setEnabled(enabled);
  }
}

void ClipList::lstDetailsClick() {
  // (A page loading in the browser tab would make the click wait; there is
  // no browser tab yet.)
  click_in_progress_ = true;
  const int row = SelectedRow();
  {
    WaitCursor busy;
    view_->setColumnHidden(kClipIdColumn, true);
    if (row >= 0 && row != window_.state().last_shown_row) {
      const ClipRow& clip = model_->Row(row);
      SetEnabled({"mnuLaunchURL", "tbLaunch"}, !clip.url.isEmpty());
      SetEnabled({"tbReformat", "MergeClips1", "popMergeToClip", "popMergeToFile"},
                 !IsPicture(clip.type));
      // Showing a clip brings the "Clip" tab to the front; clicking through
      // clips keeps the tab the user was reading.
      const int tab = window_.tc1->currentIndex();
      window_.ShowSelectedClip();
      window_.tc1->setCurrentIndex(tab);
    }
  }
  window_.state().last_shown_row = row;
  click_in_progress_ = false;
  if (row >= 0 && window_.Action("mnuURLOnSelect")->isChecked() &&
      !model_->Row(row).url.isEmpty()) {
    LaunchURL(model_->Row(row).url);
  }
}

void ClipList::lstDetailsChange() {
  if (window_.state().list_quiet || deleting_) return;
  const int row = SelectedRow();
  const bool selected = row >= 0;
  SetEnabled({"tbProperties", "tbDelete", "tbCopy", "tbSMTP", "mnuCut", "mnuDel", "mnuCopy",
              "popCopyClip", "popDeleteClip", "popItemProperties", "mnuProp", "SaveAs1", "mnuSMTP",
              "Print1", "PrintPreview1", "PrintSelectedClips1", "mnuProcessRules"},
             selected);
  SetViewerMenuEnabled("Save &As...", selected);
  EnableTextCommands(selected && !IsPicture(model_->Row(row).type));
}

// Commands that work on text only: a picture leaves them off.
void ClipList::EnableTextCommands(bool enabled) {
  SetEnabled({"tbReformat", "MergeClips1", "popMergeToFile", "popMergeToClip", "mnuFindInClip",
              "mnuReplace", "ReformatClip1", "mnuChangeCase", "SpellcheckClip1"},
             enabled);
  const bool html = enabled && window_.state().browser_available;
  SetEnabled({"mnuViewHTML"}, html);
  SetViewerMenuEnabled("View as &HTML", html);
}

void ClipList::lstDetailsColumnClick(int column) {
  column = std::min(column, static_cast<int>(kHotkeyColumn));
  if (column == sort_column_) descending_ = !descending_;
  sort_column_ = column;
  WaitCursor busy;
  QHash<qint64, double> dates;
  const std::vector<ClipRow>& rows = model_->rows();
  if (column == kDateColumn && !rows.empty() && window_.store()) {
    const auto [lowest, highest] = std::minmax_element(
        rows.begin(), rows.end(), [](const ClipRow& a, const ClipRow& b) { return a.id < b.id; });
    dates = ReadStoredClipDates(*window_.store(), lowest->id, highest->id);
  }
  model_->Reorder(SortedRowOrder(rows, column, descending_, dates));
  view_->header()->setSortIndicator(column, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  window_.state().last_shown_row = -1;
}

void ClipList::popDetDelClick() {
  const std::vector<int> rows = SelectedRows();
  ClipStore* store = window_.store();
  if (rows.empty() || !store) return;
  const int first = rows.front();
  const qint64 current = window_.CurrentCategoryId();
  const qint64 trash = window_.categories().trash_cat_id.toLongLong();
  std::exception_ptr failure;
  deleting_ = true;
  bool moved_to_trash = false;
  const std::vector<int> handled = WriteEachRow(
      *store, rows,
      [&](int row) {
        moved_to_trash |=
            TrashClip(*store, model_->Row(row).id, current, trash) == TrashOutcome::kMovedToTrash;
      },
      failure);
  // Clips handled so far stay deleted; their rows go before any error shows.
  model_->RemoveRows(handled);
  if (moved_to_trash && !handled.empty()) window_.EnableEmptyTrash(true);
  // Copying a deleted clip's content again must store it anew.
  window_.state().last_captured_text.clear();
  deleting_ = false;
  if (!window_.state().list_quiet) UpdateStatusText();
  if (failure) {
    window_.ShowSelectedClip();
    window_.state().last_shown_row = -1;
    lstDetailsChange();
    std::rethrow_exception(failure);
  }
  if (current == trash && model_->rowCount() == 0) window_.EnableEmptyTrash(false);
  const int count = model_->rowCount();
  if (count > 0) SelectRow(first < count ? first : 0);
  // With no row left the viewer lets go of the deleted clip.
  window_.ShowSelectedClip();
  window_.state().last_shown_row = -1;
  lstDetailsChange();
}

void ClipList::SelectAll() { view_->selectAll(); }

void ClipList::DeselectAllClips() { view_->selectionModel()->clearSelection(); }

void ClipList::DoubleClick() {
  if (SelectedRow() < 0) return;
  // The commands run when their handlers exist: Item Properties and Copy.
  switch (window_.settings().DblClick) {
    case 1:
      window_.Action("mnuProp")->trigger();
      break;
    case 2:
      window_.Action("mnuCopy")->trigger();
      break;
    default:
      break;
  }
}

bool ClipList::AcceptsDropOn(const QTreeWidgetItem* item) const {
  if (!item || !item->parent()) return false;  // nothing, or the display root
  return CategoryIdOf(item) != window_.CurrentCategoryId();
}

void ClipList::DropOnCategory(qint64 category_id) {
  ClipStore* store = window_.store();
  if (!store || category_id == window_.CurrentCategoryId()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  std::exception_ptr failure;
  deleting_ = true;
  const std::vector<int> handled = WriteEachRow(
      *store, rows, [&](int row) { SetClipCategory(*store, model_->Row(row).id, category_id); },
      failure);
  model_->RemoveRows(handled);
  deleting_ = false;
  QCoreApplication::processEvents();
  // Nothing is selected now: the viewer lets go of the moved clip.
  window_.ShowSelectedClip();
  if (!window_.state().list_quiet) UpdateStatusText();
  window_.state().last_shown_row = -1;
  lstDetailsChange();
  if (failure) std::rethrow_exception(failure);
}

void ClipList::StartDrag() {
  if (click_in_progress_) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  QStringList ids;
  for (int row : rows) ids.append(QString::number(model_->Row(row).id));
  auto* data = new QMimeData;
  data->setData(kClipIdsMimeType, ids.join('\n').toLatin1());
  auto* drag = new QDrag(view_);
  drag->setMimeData(data);
  window_.state().clip_dragging = true;
  drag->exec(Qt::MoveAction);
  window_.state().clip_dragging = false;
  window_.state().last_shown_row = -1;
}

bool ClipList::TreeDragEvent(QEvent* event) {
  auto* drag = static_cast<QDropEvent*>(event);
  if (!drag->mimeData()->hasFormat(kClipIdsMimeType)) return false;
  if (event->type() == QEvent::DragEnter) {
    drag->acceptProposedAction();
    return true;
  }
  const QTreeWidgetItem* item = window_.etCategories->itemAt(drag->position().toPoint());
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

void ClipList::LaunchURL(const QString& address) {
  // The browser tab is not part of the program yet, so "URLLaunch" = 1 falls
  // back to the user's browser like 0.
  const QUrl url = WebAddressUrl(address);
  if (!url.isValid()) {
    window_.SetStatusPanelText(0, "Not a web address: " + address.trimmed());
    return;
  }
  if (const Shell* shell = window_.shell()) shell->OpenUrl(url);
}

bool ClipList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    last_release_pos_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  }
  if (watched == window_.etCategories->viewport() &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
       event->type() == QEvent::Drop)) {
    return TreeDragEvent(event);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace scrapwell
