#include "mainwindow/category_pane.h"

#include <QDateTime>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "clips/clip_session.h"
#include "mainwindow/category_tree_widget.h"
#include "mainwindow/commands.h"
#include "store/category_statements.h"
#include "store/clip_date_format.h"
#include "store/clip_records.h"
#include "store/welcome_document.h"

namespace scrapwell {

CategoryPane::CategoryPane(CategoryPaneServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.tree.setHeaderHidden(true);
  SetUpCategoryTreeWidget(&s_.tree);
  s_.tree.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&s_.tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { s_.popup.popup(s_.tree.viewport()->mapToGlobal(at)); });
  s_.commands.OnTriggered(Command::SetasDefault1, this, [this] { SetasDefault1Click(); });
  // "Auto Expand Selection" in the options: a category opens as it is chosen.
  connect(&s_.tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item && s_.session.settings.AutoExpandOn()) item->setExpanded(true);
  });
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
  QTreeWidgetItem* item = AddCategoryItem(parent, id, name);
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
  const bool changed = s_.tree.currentItem() != item;
  s_.tree.setCurrentItem(item);
  return changed;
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

void CategoryPane::SetasDefault1Click() {
  if (!s_.session.store) return;
  CategoryState& categories = s_.session.categories;
  const qint64 id = CurrentCategoryId();
  const qint64 old_default = categories.default_cat_id.toLongLong();
  if (!SetDefaultCategory(*s_.session.store, categories, id)) {
    s_.show_message("Root or trash category cannot be default category.");
    return;
  }
  // The tree control shows the icons; the snapshot follows at the next save.
  if (QTreeWidgetItem* old_item = FindCategoryItem(&s_.tree, old_default);
      old_item && old_default != 0) {
    SetCategoryIcon(old_item, kCategoryIcon);
  }
  if (QTreeWidgetItem* new_item = FindCategoryItem(&s_.tree, id)) {
    SetCategoryIcon(new_item, kDefaultCategoryIcon);
  }
}

}  // namespace scrapwell
