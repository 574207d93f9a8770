/*
 * Loads the category tree of a ClipStore and rebuilds it when needed. LoadCategoryTreeModel reads
 * the default and Trash ids from settings and drops a default that names no stored category. It
 * then either parses the saved tree blob or calls RebuildCategoryTree. A rebuild builds a display
 * root, adopts or creates the Trash, and seeds a first category when the table is nearly empty. It
 * then hangs each row under its parent, adds the Trash last under the root, and saves the
 * serialized tree. SetDefaultCategory changes the setting and moves the default icon within the
 * already loaded tree.
 */
#include "store/category_model.h"

#include "store/category_statements.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

bool IsStoredCategory(const ClipStore& store, const QString& id_text) {
  bool ok = false;
  // Surrounding spaces are allowed; text that is not a number is never a stored category.
  const qint64 id = id_text.trimmed().toLongLong(&ok);
  return ok && CategoryExists(store, id);
}

qint64 CountCategoryRows(const ClipStore& store) {
  // Rows are counted by stepping through them, one at a time.
  SqlQuery query = store.Query("SELECT *, ROWID FROM Categories;");
  qint64 rows = 0;
  while (query.Next()) ++rows;
  return rows;
}

// The Trash is the top-level category named "Trash". An existing one is
// adopted when no Trash id is stored; otherwise one is created.
void AdoptOrCreateTrash(ClipStore& store, CategoryState& loaded) {
  // A stored Trash id is kept as it is, without checking that its row exists.
  if (!loaded.trash_cat_id.isEmpty()) return;
  qint64 trash_id = 0;
  {
    // Only the first matching row is adopted.
    SqlQuery query =
        store.Query("SELECT ROWID FROM Categories WHERE ParentId=0 AND CATNAME='Trash'");
    if (query.Next()) trash_id = query.Int64(0);
  }
  if (trash_id == 0) {
    store.ExecSQL(
        "INSERT INTO CATEGORIES (PARENTID, CATNAME, PURGEOPTS) VALUES(0,'Trash', 'N00000');");
    trash_id = store.LastInsertId();
  }
  loaded.trash_cat_id = QString::number(trash_id);
  // The setting is stored so the next load finds this Trash instead of adopting or creating
  // another.
  store.SetSetting(kTrashCategorySetting, loaded.trash_cat_id);
}

void SetDefault(ClipStore& store, CategoryState& loaded, qint64 id) {
  loaded.default_cat_id = QString::number(id);
  store.SetSetting(kDefaultCategorySetting, loaded.default_cat_id);
}

struct CategoryRow {
  qint64 id;
  qint64 parent_id;
  QString name;
};

std::vector<CategoryRow> ReadCategoryRows(const ClipStore& store) {
  std::vector<CategoryRow> rows;
  SqlQuery query = store.Query("SELECT *, ROWID FROM Categories;");
  const int id_column = query.ColumnCount() - 1;  // the trailing ROWID
  const int parent_column = ColumnByName(query, "ParentID");
  const int name_column = ColumnByName(query, "CatName");
  while (query.Next()) {
    rows.push_back({query.Int64(id_column), query.Int64(parent_column), query.Text(name_column)});
  }
  return rows;
}

}  // namespace

void RebuildCategoryTree(ClipStore& store, CategoryState& loaded) {
  loaded.tree = CategoryTree{};
  loaded.tree.top_level.push_back({kDisplayRootCaption, 0, "0", "0", kDisplayRootIcon, true, {}});

  AdoptOrCreateTrash(store, loaded);
  // The Trash counts as one row. A store holding only the Trash (1 row) therefore gets a
  // "Scrapwell" category, which becomes the default.
  if (CountCategoryRows(store) < 2) {
    store.ExecSQL(
        "INSERT INTO CATEGORIES (PARENTID, CATNAME, PURGEOPTS) VALUES(0,'Scrapwell', 'N00000');");
    SetDefault(store, loaded, store.LastInsertId());
  }

  // Rows come in id order; a category whose parent has a higher id than its
  // own therefore finds no parent node yet and lands under the display root.
  for (const CategoryRow& row : ReadCategoryRows(store)) {
    const QString id_text = QString::number(row.id);
    // The Trash row is skipped here; it is added at the end under the display root, with
    // kTrashCaption as its caption.
    if (id_text == loaded.trash_cat_id) continue;
    int icon = kCategoryIcon;
    // With no default yet, the first non-Trash row read becomes the default and is saved.
    if (loaded.default_cat_id.isEmpty()) {
      SetDefault(store, loaded, row.id);
      icon = kDefaultCategoryIcon;
    } else if (id_text == loaded.default_cat_id) {
      icon = kDefaultCategoryIcon;
    }
    CategoryNode* parent = loaded.tree.FindByIdText(QString::number(row.parent_id));
    if (parent == nullptr) parent = &loaded.tree.top_level.front();
    parent->children.push_back(
        {row.name, row.id, id_text, QString::number(row.parent_id), icon, false, {}});
  }

  bool trash_id_ok = false;
  const qint64 trash_id = loaded.trash_cat_id.toLongLong(&trash_id_ok);
  // A Trash id text that is not a number gives the node id 0.
  loaded.tree.top_level.front().children.push_back(
      {kTrashCaption, trash_id_ok ? trash_id : 0, loaded.trash_cat_id, "0", kTrashIcon, false, {}});

  // The tree is saved so the next load can parse it instead of rebuilding.
  store.SaveCategoryTree(SerializeCategoryTree(loaded.tree));
}

bool SetDefaultCategory(ClipStore& store, CategoryState& state, qint64 category_id) {
  // This refuses 0, the display root's id, and the Trash. Any other id is accepted whether or not
  // it is stored.
  if (category_id == 0 || QString::number(category_id) == state.trash_cat_id) return false;
  store.SetSetting(kDefaultCategorySetting, QString::number(category_id));
  bool old_ok = false;
  const qint64 old_default = state.default_cat_id.toLongLong(&old_ok);
  state.default_cat_id = QString::number(category_id);
  // The old node's icon is reset only when the old id parses and is not 0. A node missing from the
  // tree is left alone.
  if (old_ok && old_default != 0) {
    if (CategoryNode* old_node = state.tree.FindById(old_default)) old_node->icon = kCategoryIcon;
  }
  if (CategoryNode* new_node = state.tree.FindById(category_id)) {
    new_node->icon = kDefaultCategoryIcon;
  }
  return true;
}

CategoryState LoadCategoryTreeModel(ClipStore& store) {
  CategoryState loaded;
  loaded.default_cat_id = store.GetSetting(kDefaultCategorySetting);
  loaded.trash_cat_id = store.GetSetting(kTrashCategorySetting);

  // A default naming no stored category is treated as missing.
  if (!loaded.default_cat_id.isEmpty() && !IsStoredCategory(store, loaded.default_cat_id)) {
    loaded.default_cat_id.clear();
  }
  if (loaded.default_cat_id.isEmpty()) {
    // Without a valid default, the CATS table is emptied and the tree is rebuilt as on a first
    // run.
    store.ExecSQL("DELETE FROM CATS");
    loaded.first_run = true;
  }

  if (!loaded.first_run) {
    if (std::optional<QByteArray> snapshot = store.LoadCategoryTreeBlob()) {
      // A blob that does not parse gives an empty tree, which the next step rebuilds.
      loaded.tree = ParseCategoryTree(*snapshot).value_or(CategoryTree{});
    }
  }
  if (loaded.first_run || loaded.tree.IsEmpty()) RebuildCategoryTree(store, loaded);
  return loaded;
}

}  // namespace scrapwell
