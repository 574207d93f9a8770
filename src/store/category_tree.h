#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace scrapwell {

// Icon numbers of the image list shared by the category tree and clip list.
inline constexpr int kCategoryIcon = 0;
inline constexpr int kDefaultCategoryIcon = 2;
inline constexpr int kTrashIcon = 3;
inline constexpr int kDisplayRootIcon = 15;

// One node of the category tree as the user sees it. `id_text` and
// `parent_text` are the two hidden columns (the category's id and its
// parent's id in decimal).
struct CategoryNode {
  QString caption;
  qint64 id = 0;
  QString id_text;
  QString parent_text;
  int icon = kCategoryIcon;
  bool expanded = false;
  std::vector<CategoryNode> children;

  bool operator==(const CategoryNode&) const = default;
};

// The whole tree: normally one top-level node, the display root "Scrapwell".
struct CategoryTree {
  std::vector<CategoryNode> top_level;

  bool IsEmpty() const { return top_level.empty(); }
  // First node in tree order (depth first, parents before children) whose
  // first hidden column equals `id_text`.
  CategoryNode* FindByIdText(const QString& id_text);
  CategoryNode* FindById(qint64 id);
  bool operator==(const CategoryTree&) const = default;
};

// The snapshot kept in CATS: every node with caption, id, hidden columns,
// icon, expansion, structure and order, in a versioned binary layout.
QByteArray SerializeCategoryTree(const CategoryTree& tree);
// nullopt when the bytes are not a snapshot this program wrote, are
// truncated or damaged; never crashes on any input.
std::optional<CategoryTree> ParseCategoryTree(const QByteArray& bytes);

}  // namespace scrapwell
