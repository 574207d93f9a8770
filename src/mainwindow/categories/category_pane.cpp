#include "mainwindow/categories/category_pane.h"

#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

#include "clips/busy_cursor.h"
#include "clips/clip_session.h"
#include "mainwindow/common/busy_window.h"
#include "mainwindow/common/category_tree_widget.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "store/category_statements.h"
#include "store/clip_date_format.h"
#include "store/clip_records.h"
#include "store/error_guard.h"
#include "store/welcome_document.h"

namespace scrapwell {

namespace {

constexpr char kCategoryIdMimeType[] = "application/x-scrapwell-category-id";
constexpr int kStatusPanel = 1;

// Whether `root` exists and has at most one node below it (the tree then
// holds two nodes at most).
bool HoldsAtMostOneNodeBelow(const QTreeWidgetItem* root) {
  if (!root) return false;
  return root->childCount() == 0 || (root->childCount() == 1 && root->child(0)->childCount() == 0);
}

}  // namespace

CategoryPane::CategoryPane(CategoryPaneServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.tree.setHeaderHidden(true);
  SetUpCategoryTreeWidget(&s_.tree);
  // Names change through the name dialog only, and nodes move only through
  // our own drags, which check where they land.
  s_.tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
  s_.tree.setDragEnabled(false);
  s_.tree.setContextMenuPolicy(Qt::CustomContextMenu);
  s_.tree.installEventFilter(this);
  s_.tree.viewport()->installEventFilter(this);
  s_.tree.viewport()->setMouseTracking(true);
  connect(&s_.tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { s_.popup.popup(s_.tree.viewport()->mapToGlobal(at)); });
  for (QMenu* menu : {&s_.popup, &s_.categories_menu}) {
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCategoryCommands(); });
  }
  // "Auto Expand Selection" in the options: a category opens as it is chosen.
  connect(&s_.tree, &QTreeWidget::currentItemChanged, this, Guarded([this](QTreeWidgetItem* item) {
    if (item && s_.session.settings.AutoExpandOn()) item->setExpanded(true);
    UpdateCategoryCommands();
    etCategoriesItemSelectedChange();
  }));

  using C = Command;
  const CommandSet& commands = s_.commands;
  commands.OnTriggered({C::mnuCategory, C::tbCategory}, this, [this] { mnuCategoryClick(); });
  commands.OnTriggered(C::RenameCategory1, this, [this] { mnuRenameClick(); });
  commands.OnTriggered(C::DeleteCategory1, this, [this] { mnuDeleteClick(); });
  commands.OnTriggered(C::SetasDefault1, this, [this] { SetasDefault1Click(); });
  commands.OnTriggered(C::Properties1, this, [this] { mnuCatPropsClick(); });
  commands.OnTriggered(C::mnuDefCat, this, [this] { OpenCategoryPicker(PickerMode::SetDefault); });
  commands.OnTriggered(C::MoveClip1, this, [this] { OpenCategoryPicker(PickerMode::MoveClip); });
}

void CategoryPane::LoadCategoryTree() {
  CategoryState& categories = s_.session.categories;
  categories = LoadCategoryTreeModel(*s_.session.store);
  ShowCategoryTree(&s_.tree, categories.tree);
  // At start no category is current yet; later loads keep showing one.
  if (s_.tree.currentItem()) emit TreeReloaded();
  if (categories.first_run) {
    StoreWelcomeClip();
    categories.first_run = false;
  }
  if (categories.default_cat_id == "0") {
    s_.show_message("You do not appear to have a default category, please create one.");
  }
}

void CategoryPane::SaveCategoryTree() {
  CategoryState& categories = s_.session.categories;
  categories.tree = CategoryTreeFromWidget(&s_.tree);
  // The shape of the tree is kept for the next start; a read-only store
  // keeps the one it has.
  if (s_.session.store->read_only()) return;
  s_.session.store->SaveCategoryTree(SerializeCategoryTree(categories.tree));
}

void CategoryPane::CopyTreeInto(QTreeWidget& copy) const {
  SetUpCategoryTreeWidget(&copy);
  ShowCategoryTree(&copy, CategoryTreeFromWidget(&s_.tree));
}

QTreeWidgetItem* CategoryPane::AddCategoryInCopy(QTreeWidget& copy, QTreeWidgetItem* parent,
                                                 const QString& name) {
  if (!s_.session.store || !parent) return nullptr;
  const qint64 id = CreateCategory(*s_.session.store, CategoryIdOf(parent), name);
  QTreeWidgetItem* item = AddCategoryItem(parent, id, name, TrashId());
  {
    // The category on screen stays selected and its list as it is.
    const qint64 shown = CurrentCategoryId();
    const QSignalBlocker quiet(&s_.tree);
    ShowCategoryTree(&s_.tree, CategoryTreeFromWidget(&copy));
    if (QTreeWidgetItem* selected = FindCategoryItem(&s_.tree, shown)) {
      s_.tree.setCurrentItem(selected);
    }
  }
  SaveCategoryTree();
  return item;
}

bool CategoryPane::SelectDefaultCategory() {
  const QString& default_id = s_.session.categories.default_cat_id;
  if (default_id.isEmpty()) return true;
  QTreeWidgetItem* item = FindCategoryItem(&s_.tree, default_id.toLongLong());
  if (!item) return true;
  // The selection fills the list only for another category than the one
  // listed (a reloaded tree may list the same one).
  const bool fills = s_.tree.currentItem() != item && s_.listed_category_id &&
                     CategoryIdOf(item) != s_.listed_category_id();
  s_.tree.setCurrentItem(item);
  return fills;
}

qint64 CategoryPane::CurrentCategoryId() const { return CategoryIdOf(s_.tree.currentItem()); }

// The first clip of a new database: the welcome document, stored as its RTF
// source byte for byte so the viewer shows it formatted (a text payload
// would carry a byte-order mark in front of it).
void CategoryPane::StoreWelcomeClip() {
  ClipSession& session = s_.session;
  const QByteArray document = WelcomeDocument();
  ClipRecord welcome;
  welcome.category_id = session.categories.default_cat_id.toLongLong();
  welcome.name = kWelcomeClipName;
  welcome.size = document.size();
  welcome.date = ClipDateText(QDateTime::currentDateTime(), UserLongTimeFormat());
  welcome.window = "Scrapwell";
  welcome.type = kClipTypeText;
  InsertClip(*session.store, welcome, document);
}

qint64 CategoryPane::TrashId() const { return s_.session.categories.trash_cat_id.toLongLong(); }

qint64 CategoryPane::DefaultId() const { return s_.session.categories.default_cat_id.toLongLong(); }

int CategoryPane::IconFor(qint64 category_id) const {
  if (category_id == 0) return kDisplayRootIcon;
  if (category_id == TrashId()) return kTrashIcon;
  return category_id == DefaultId() ? kDefaultCategoryIcon : kCategoryIcon;
}

void CategoryPane::etCategoriesItemSelectedChange() {
  if (s_.write_back) s_.write_back();
  // A search fills the list itself, and a drag hovering over the tree moves
  // the selection without the user choosing a category.
  if (s_.state.list_quiet || s_.state.clip_dragging) return;
  s_.state.last_shown_row = -1;
  BusyCursor busy;
  if (s_.reset_viewer) s_.reset_viewer();
  QTreeWidgetItem* node = s_.tree.currentItem();
  const qint64 id = CategoryIdOf(node);
  if (!node || id == s_.listed_category_id()) return;
  const QString kept = s_.status_text(kStatusPanel);
  s_.set_status_text(kStatusPanel, "Loading category, please wait ... ");
  {
    BusyWindow frozen(&s_.window);
    s_.fill_clip_list();
    // A node moved while it was the default shows its icon again.
    if (id != 0) SetCategoryIcon(node, IconFor(id));
  }
  s_.set_status_text(kStatusPanel, kept);
}

void CategoryPane::UpdateCategoryCommands() {
  using C = Command;
  const QTreeWidgetItem* node = s_.tree.currentItem();
  const qint64 id = CategoryIdOf(node);
  const bool category = node && node->parent();  // neither nothing nor the display root
  bool set_default = category;
  bool rename = category;
  bool remove = category;
  bool properties = category;
  if (node && id == TrashId()) {
    set_default = rename = remove = false;
  } else if (HoldsAtMostOneNodeBelow(s_.tree.topLevelItem(0))) {
    // Only the display root and one category: the last category stays.
    remove = false;
  }
  s_.commands.SetEnabled({C::SetasDefault1}, set_default);
  s_.commands.SetEnabled({C::RenameCategory1}, rename);
  s_.commands.SetEnabled({C::DeleteCategory1}, remove);
  s_.commands.SetEnabled({C::Properties1}, properties);
  s_.commands.SetChecked(C::SetasDefault1, set_default && id == DefaultId());
}

void CategoryPane::mnuCategoryClick() {
  if (!s_.session.store) return;
  const QString name = s_.dialogs.ask_name(QString());
  if (name.isEmpty()) return;
  if (!s_.tree.currentItem()) s_.tree.setCurrentItem(s_.tree.topLevelItem(0));
  QTreeWidgetItem* parent = s_.tree.currentItem();
  if (!parent) return;
  const qint64 id = CreateCategory(*s_.session.store, CategoryIdOf(parent), name);
  AddCategoryItem(parent, id, name, TrashId());
  parent->setExpanded(true);
  SaveCategoryTree();
  UpdateCategoryCommands();
}

void CategoryPane::mnuRenameClick() {
  QTreeWidgetItem* node = s_.tree.currentItem();
  if (!s_.session.store || !node || !node->parent() || CategoryIdOf(node) == TrashId()) return;
  const QString name = s_.dialogs.ask_name(node->text(0));
  if (name.isEmpty()) return;
  // The row first: when it cannot be written the node keeps its old name.
  RenameCategory(*s_.session.store, CategoryIdOf(node), name);
  node->setText(0, name);
  SaveCategoryTree();
}

void CategoryPane::mnuDeleteClick() {
  QTreeWidgetItem* node = s_.tree.currentItem();
  if (!s_.session.store || !node || !node->parent()) return;
  if (s_.write_back) s_.write_back();
  const qint64 id = CategoryIdOf(node);
  const std::vector<qint64> subtree = SubtreeCategoryIds(node);
  const auto holds = [&](qint64 wanted) {
    return wanted != 0 && std::find(subtree.begin(), subtree.end(), wanted) != subtree.end();
  };
  if (id == DefaultId()) {
    s_.show_message(
        "This category is currently the default category.\n"
        "Please make another category the default before deleting this one.");
    return;
  }
  // New clips must keep a category to go to, and deleted ones a Trash.
  if (holds(DefaultId())) {
    s_.show_message(
        "A category within this one is the default category.\n"
        "Please make another category the default before deleting this one.");
    return;
  }
  if (holds(TrashId())) return;
  ClipStore& store = *s_.session.store;
  const qint64 clips = CountClipsIn(store, subtree);
  if (clips > 0 &&
      !s_.dialogs.ask_warning("Warning - All items within this category will be deleted.\n"
                              "Are you sure you want to continue?")) {
    return;
  }
  // Sub-categories go with their parent, so no clip is left in a category
  // that no longer exists.
  DeleteCategoriesWithClips(store, subtree);
  QTreeWidgetItem* parent = node->parent();
  {
    const QSignalBlocker quiet(&s_.tree);
    delete node;
    s_.tree.setCurrentItem(parent);
  }
  s_.clear_clip_list();
  s_.state.last_shown_row = -1;
  SaveCategoryTree();
  if (clips > 0) emit ClipsDeleted();
  // The parent is selected now; its clips are listed.
  etCategoriesItemSelectedChange();
  UpdateCategoryCommands();
}

void CategoryPane::ShowDefaultIconOn(qint64 old_default, qint64 new_default) {
  if (QTreeWidgetItem* old_item = FindCategoryItem(&s_.tree, old_default);
      old_item && old_default != 0) {
    SetCategoryIcon(old_item, kCategoryIcon);
  }
  if (QTreeWidgetItem* new_item = FindCategoryItem(&s_.tree, new_default)) {
    SetCategoryIcon(new_item, kDefaultCategoryIcon);
  }
}

void CategoryPane::SetasDefault1Click() {
  if (!s_.session.store) return;
  const qint64 id = CurrentCategoryId();
  const qint64 old_default = DefaultId();
  const bool done = SetDefaultCategory(*s_.session.store, s_.session.categories, id);
  UpdateCategoryCommands();
  if (!done) {
    s_.show_message("Root or trash category cannot be default category.");
    return;
  }
  // The tree control shows the icons; the snapshot follows at the next save.
  ShowDefaultIconOn(old_default, id);
}

void CategoryPane::mnuCatPropsClick() {
  const qint64 id = CurrentCategoryId();
  if (!s_.session.store || id == 0) return;
  ClipStore& store = *s_.session.store;
  const std::optional<QString> value = s_.dialogs.ask_purge_option(ReadPurgeOption(store, id));
  if (!value || value->isEmpty()) return;
  WritePurgeOption(store, id, value->at(0), value->mid(1));
}

bool CategoryPane::MoveCategoryNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!s_.session.store || !CategoryDropAllowed(dragged, target, TrashId())) return false;
  const QString kept = s_.status_text(kStatusPanel);
  s_.set_status_text(kStatusPanel, "Moving Category ....");
  BusyCursor busy;
  const qint64 id = CategoryIdOf(dragged);
  const qint64 target_id = CategoryIdOf(target);
  // The row first: when it cannot be written the tree stays as it was.
  MoveCategory(*s_.session.store, id, target_id);
  {
    // The node shown stays selected; its list need not be read again.
    const QSignalBlocker quiet(&s_.tree);
    QTreeWidgetItem* current = s_.tree.currentItem();
    const CategoryNode shape = NodeOf(dragged);
    dragged->parent()->removeChild(dragged);
    AppendCategoryItem(target, dragged, TrashId());
    dragged->setText(2, QString::number(target_id));
    SetCategoryIcon(dragged, IconFor(id));
    ApplyExpansion(dragged, shape);
    target->setExpanded(true);
    s_.tree.setCurrentItem(current);
  }
  SaveCategoryTree();
  s_.set_status_text(kStatusPanel, kept);
  return true;
}

void CategoryPane::OpenCategoryPicker(PickerMode mode) {
  if (picker_open_ || !s_.session.store || !s_.dialogs.run_picker) return;
  picker_open_ = true;
  const struct Closed {
    bool& open;
    ~Closed() { open = false; }
  } closed{picker_open_};
  const QString caption =
      mode == PickerMode::MoveClip ? "Move Last Clip to ..." : "Set Default Category";
  const QPoint at = s_.pointer_position();
  s_.dialogs.run_picker(
      caption, at, s_.work_area(at), [this](QTreeWidget& copy) { CopyTreeInto(copy); },
      [this, mode](const QTreeWidgetItem& node) {
        // Runs inside the picker's own event loop: a store error ends here.
        RunGuarded([&] { ChooseInPicker(mode, node); });
      });
}

void CategoryPane::ChooseInPicker(PickerMode mode, const QTreeWidgetItem& node) {
  const qint64 id = CategoryIdOf(&node);
  if (mode == PickerMode::MoveClip) {
    // The display root is not a category: a clip filed there would be lost.
    if (node.parent()) s_.move_selected_clip_to(id);
    return;
  }
  const qint64 old_default = DefaultId();
  // The root and the Trash are refused without a word.
  if (!SetDefaultCategory(*s_.session.store, s_.session.categories, id)) return;
  // Applied to the main tree by id, so categories made meanwhile (in a rule
  // editor, say) stay.
  ShowDefaultIconOn(old_default, id);
  SaveCategoryTree();
  UpdateCategoryCommands();
}

void CategoryPane::StartCategoryDrag(QTreeWidgetItem* item) {
  if (!item || !item->parent() || CategoryIdOf(item) == TrashId()) return;
  auto* data = new QMimeData;
  data->setData(kCategoryIdMimeType, QByteArray::number(CategoryIdOf(item)));
  auto* drag = new QDrag(&s_.tree);
  drag->setMimeData(data);
  s_.state.clip_dragging = true;
  drag->exec(Qt::MoveAction);
  s_.state.clip_dragging = false;
}

bool CategoryPane::CategoryDragEvent(QEvent* event) {
  auto* drag = static_cast<QDropEvent*>(event);
  if (!drag->mimeData()->hasFormat(kCategoryIdMimeType)) return false;
  // Only a node of this very tree moves; an id from elsewhere means nothing.
  bool valid = false;
  const qint64 id = drag->mimeData()->data(kCategoryIdMimeType).toLongLong(&valid);
  QTreeWidgetItem* dragged =
      valid && drag->source() == &s_.tree ? FindCategoryItem(&s_.tree, id) : nullptr;
  if (event->type() == QEvent::DragEnter) {
    dragged ? drag->acceptProposedAction() : drag->ignore();
    return true;
  }
  QTreeWidgetItem* target = s_.tree.itemAt(drag->position().toPoint());
  if (!CategoryDropAllowed(dragged, target, TrashId())) {
    drag->ignore();
    return true;
  }
  drag->acceptProposedAction();
  if (event->type() == QEvent::Drop) MoveCategoryNode(dragged, target);
  return true;
}

bool CategoryPane::eventFilter(QObject* watched, QEvent* event) {
  QWidget* viewport = s_.tree.viewport();
  if (watched == &s_.tree && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    RunGuarded([&] { mnuRenameClick(); });
    return true;
  }
  if (watched != viewport) return QObject::eventFilter(watched, event);
  bool handled = false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QTreeWidgetItem* item = s_.tree.itemAt(mouse->position().toPoint());
      pressed_id_ = mouse->button() == Qt::LeftButton && item ? std::optional(CategoryIdOf(item))
                                                              : std::nullopt;
      press_position_ = mouse->position().toPoint();
      break;
    }
    case QEvent::MouseButtonRelease:
      pressed_id_.reset();
      break;
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      viewport->setCursor(s_.tree.itemAt(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
      if (pressed_id_ && (mouse->buttons() & Qt::LeftButton) &&
          (at - press_position_).manhattanLength() >= QApplication::startDragDistance()) {
        QTreeWidgetItem* item = FindCategoryItem(&s_.tree, *pressed_id_);
        pressed_id_.reset();
        StartCategoryDrag(item);
        handled = true;
      }
      break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      // A drop writes the store: its errors end here, not inside Qt.
      RunGuarded([&] { handled = CategoryDragEvent(event); });
      break;
    default:
      break;
  }
  return handled || QObject::eventFilter(watched, event);
}

}  // namespace scrapwell
