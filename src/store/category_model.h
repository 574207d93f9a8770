#pragma once

#include <QString>

#include "store/category_tree.h"

namespace scrapwell {

class ClipStore;

inline constexpr char kDefaultCategorySetting[] = "DefCat40";
inline constexpr char kTrashCategorySetting[] = "TrashCat40";
inline constexpr char kDisplayRootCaption[] = "Scrapwell";
inline constexpr char kTrashCaption[] = "Trash";

// The category tree as shown, and the ids of the two special
// categories (decimal text, as the settings hold them; empty when unknown).
struct CategoryState {
  CategoryTree tree;
  QString default_cat_id;
  QString trash_cat_id;
  // No valid default category was stored: the tree was rebuilt from
  // CATEGORIES and the caller should store the welcome clip.
  bool first_run = false;
};

// Reads the stored default and Trash ids and brings the tree up: from the
// CATS snapshot when there is a usable one, else rebuilt from CATEGORIES
// (creating the Trash and a default category when missing). A rebuilt tree
// is saved as the new snapshot.
CategoryState LoadCategoryTreeModel(ClipStore& store);

// Makes `category_id` the default category: stores "DefCat40" and moves the
// open-book icon from the old default's node to the new one. Refuses (and
// changes nothing) for the display root and the Trash.
bool SetDefaultCategory(ClipStore& store, CategoryState& state, qint64 category_id);

// Rebuilds the tree from CATEGORIES (see LoadCategoryTreeModel) into
// `loaded`, adopting or creating the Trash and the default category.
void RebuildCategoryTree(ClipStore& store, CategoryState& loaded);

}  // namespace scrapwell
