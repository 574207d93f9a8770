/*
 * Searches and stores the in-memory category tree. Lookups go depth first, parents before
 * children, and return a pointer into the tree; that pointer lasts only until a vector on its path
 * grows or shrinks. The snapshot is a header (magic, version, node count) followed by every node
 * in pre-order with its depth. Parsing rebuilds the nesting from those depths, using a stack of
 * sibling lists.
 */
#include "store/category_tree.h"

#include <QDataStream>
#include <QIODevice>
#include <functional>

namespace scrapwell {
namespace {

constexpr quint32 kSnapshotMagic = 0x53574354;  // "SWCT"
constexpr quint16 kSnapshotVersion = 1;
// Deeper trees than this are not made by hand; a larger number is damage.
constexpr quint16 kMaxDepth = 1000;

// A node is tested before its children and before its later siblings, so the first match in tree
// order wins.
CategoryNode* FindNode(std::vector<CategoryNode>& nodes,
                       const std::function<bool(const CategoryNode&)>& matches) {
  for (CategoryNode& node : nodes) {
    if (matches(node)) return &node;
    if (CategoryNode* found = FindNode(node.children, matches)) return found;
  }
  return nullptr;
}

// Nodes are written depth first, each with its depth, so the structure and
// order come back exactly.
void WriteNodes(QDataStream& out, const std::vector<CategoryNode>& nodes, quint16 depth) {
  for (const CategoryNode& node : nodes) {
    // The field order must match the read in ParseCategoryTree exactly. The icon goes out as a
    // fixed 32-bit value so its width does not depend on int.
    out << depth << node.caption << node.id << node.id_text << node.parent_text << qint32(node.icon)
        << node.expanded;
    WriteNodes(out, node.children, depth + 1);
  }
}

// Nodes at every depth are counted: a root with two children gives 3. The parser reads exactly
// this many records.
quint32 CountNodes(const std::vector<CategoryNode>& nodes) {
  quint32 count = 0;
  for (const CategoryNode& node : nodes) count += 1 + CountNodes(node.children);
  return count;
}

}  // namespace

CategoryNode* CategoryTree::FindByIdText(const QString& id_text) {
  return FindNode(top_level, [&](const CategoryNode& node) { return node.id_text == id_text; });
}

CategoryNode* CategoryTree::FindById(qint64 id) {
  return FindNode(top_level, [&](const CategoryNode& node) { return node.id == id; });
}

QByteArray SerializeCategoryTree(const CategoryTree& tree) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Pinning the stream version keeps the encoding of the strings and integers fixed, whatever
  // default the library moves to.
  out.setVersion(QDataStream::Qt_6_0);
  out << kSnapshotMagic << kSnapshotVersion << CountNodes(tree.top_level);
  WriteNodes(out, tree.top_level, 0);
  return bytes;
}

std::optional<CategoryTree> ParseCategoryTree(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0;
  quint16 version = 0;
  quint32 count = 0;
  in >> magic >> version >> count;
  if (in.status() != QDataStream::Ok || magic != kSnapshotMagic || version != kSnapshotVersion) {
    return std::nullopt;
  }
  CategoryTree tree;
  // The open path from a top-level node down to the last node read.
  std::vector<std::vector<CategoryNode>*> path;
  for (quint32 index = 0; index < count; ++index) {
    quint16 depth = 0;
    CategoryNode node;
    qint32 icon = 0;
    in >> depth >> node.caption >> node.id >> node.id_text >> node.parent_text >> icon >>
        node.expanded;
    // Each node may be at most one level deeper than the one before. path.size() is the previous
    // node's depth plus one, so a jump from depth 0 to depth 2 fails here. The first node must be
    // at depth 0, because path starts empty.
    if (in.status() != QDataStream::Ok || depth > kMaxDepth || depth > path.size()) {
      return std::nullopt;
    }
    node.icon = icon;
    // Cutting the path to `depth` drops the lists of deeper nodes. For depth > 0, path.back() is
    // then the list holding the parent, and its last entry is the parent itself.
    path.resize(depth);
    std::vector<CategoryNode>& siblings =
        depth == 0 ? tree.top_level : path.back()->back().children;
    siblings.push_back(std::move(node));
    // Deeper entries are cut before a list grows, so no pointer kept in path refers into a vector
    // that may reallocate.
    path.push_back(&siblings);
  }
  // Bytes left over after the counted nodes mean the data is not a snapshot this code wrote.
  if (!in.atEnd()) return std::nullopt;
  return tree;
}

}  // namespace scrapwell
