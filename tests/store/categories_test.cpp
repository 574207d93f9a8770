/*
 * Checks how the category tree is loaded, repaired and changed, each time on a fresh schema in a
 * temporary folder. Each test seeds or damages CATEGORIES rows, settings or the stored tree
 * snapshot. It then calls LoadCategoryTreeModel and compares the returned CategoryState with the
 * rows and settings left in the store. Describe turns the tree into one line of text and
 * CategoryRows does the same for the rows, so a whole shape is checked in one expectation. The
 * later tests cover the rules for the default category, the category statement helpers and
 * deleting the clips of one category.
 */
#include <gtest/gtest.h>

#include "store/category_model.h"
#include "store/category_statements.h"
#include "store/clip_store.h"
#include "store/schema.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class CategoriesTest : public TempFolderTest {
 protected:
  // Every test starts from a new database file with the schema already created, so CATEGORIES
  // starts empty and the first row inserted gets ROWID 1.
  void SetUp() override {
    store_ = std::make_unique<ClipStore>(PathOf("scrapwell.db3"));
    CreateOrUpgradeSchema(*store_, nullptr);
  }
  ClipStore& store() { return *store_; }

  // "name(id)" of every CATEGORIES row in id order.
  QStringList CategoryRows() {
    QStringList rows;
    // Each row becomes text such as "Trash(1)", built from CatName and ROWID; ordering by ROWID
    // makes the list follow insertion order.
    SqlQuery query =
        store().Query("SELECT CatName, ROWID, ParentID FROM CATEGORIES ORDER BY ROWID");
    while (query.Next()) rows.append(QString("%1(%2)").arg(query.Text(0)).arg(query.Int64(1)));
    return rows;
  }

  std::unique_ptr<ClipStore> store_;
};

// The tree as "caption#id[icon]{children}".
QString Describe(const std::vector<CategoryNode>& nodes) {
  QStringList parts;
  for (const CategoryNode& node : nodes) {
    QString text = QString("%1#%2[%3]").arg(node.caption, node.id_text).arg(node.icon);
    // Children are described recursively inside braces, so a root with two children prints as
    // "Scrapwell#0[15]{Scrapwell#2[2],Trash#1[3]}".
    if (!node.children.empty()) text += "{" + Describe(node.children) + "}";
    parts.append(text);
  }
  return parts.join(",");
}

// On an empty table the trash is created before the default, so the trash gets ROWID 1 and the
// default gets 2. Both ids are saved as settings, and the saved snapshot parses back to exactly
// the returned tree, where the trash is listed after the default.
TEST_F(CategoriesTest, FirstStartCreatesTrashThenDefaultAndSavesTheTree) {
  const CategoryState state = LoadCategoryTreeModel(store());
  EXPECT_TRUE(state.first_run);
  EXPECT_EQ(CategoryRows(), QStringList({"Trash(1)", "Scrapwell(2)"}));
  EXPECT_EQ(store().GetSetting("TrashCat40"), "1");
  EXPECT_EQ(store().GetSetting("DefCat40"), "2");
  EXPECT_EQ(state.trash_cat_id, "1");
  EXPECT_EQ(state.default_cat_id, "2");
  EXPECT_EQ(Describe(state.tree.top_level), "Scrapwell#0[15]{Scrapwell#2[2],Trash#1[3]}");
  ASSERT_TRUE(store().LoadCategoryTreeBlob().has_value());
  EXPECT_EQ(ParseCategoryTree(*store().LoadCategoryTreeBlob()), state.tree);
}

TEST_F(CategoriesTest, SecondStartShowsTheSnapshotNotTheRows) {
  LoadCategoryTreeModel(store());
  // The rename changes only the row, after the snapshot has already been saved.
  RenameCategory(store(), 2, "Renamed behind the tree's back");
  // The second load reads the snapshot and not the rows, so the tree still shows the old caption
  // while CategoryRows shows the new one.
  const CategoryState second = LoadCategoryTreeModel(store());
  EXPECT_FALSE(second.first_run);
  EXPECT_EQ(Describe(second.tree.top_level), "Scrapwell#0[15]{Scrapwell#2[2],Trash#1[3]}");
  EXPECT_EQ(CategoryRows(), QStringList({"Trash(1)", "Renamed behind the tree's back(2)"}));
}

TEST_F(CategoriesTest, ExistingTopLevelTrashIsAdoptedAndFirstOtherBecomesDefault) {
  store().ExecSQL(
      "INSERT INTO CATEGORIES (ParentID, CatName, PurgeOpts) VALUES (0,'Work','N00000');"
      "INSERT INTO CATEGORIES (ParentID, CatName, PurgeOpts) VALUES (0,'Trash','N00000');"
      "INSERT INTO CATEGORIES (ParentID, CatName, PurgeOpts) VALUES (1,'Sub','N00000');");
  // A top-level row named Trash is taken as the trash instead of a new one being inserted, and the
  // first other row, Work, becomes the default; Sub stays under its parent Work.
  const CategoryState state = LoadCategoryTreeModel(store());
  EXPECT_EQ(CategoryRows(), QStringList({"Work(1)", "Trash(2)", "Sub(3)"})) << "second Trash made";
  EXPECT_EQ(store().GetSetting("TrashCat40"), "2");
  EXPECT_EQ(store().GetSetting("DefCat40"), "1");
  EXPECT_EQ(Describe(state.tree.top_level), "Scrapwell#0[15]{Work#1[2]{Sub#3[0]},Trash#2[3]}");
}

TEST_F(CategoriesTest, CategoryWhoseParentComesLaterLandsUnderTheRoot) {
  store().ExecSQL(
      "INSERT INTO CATEGORIES (ROWID, ParentID, CatName) VALUES (1,0,'Trash');"
      "INSERT INTO CATEGORIES (ROWID, ParentID, CatName) VALUES (2,0,'Inbox');"
      "INSERT INTO CATEGORIES (ROWID, ParentID, CatName) VALUES (3,4,'Orphan');"
      "INSERT INTO CATEGORIES (ROWID, ParentID, CatName) VALUES (4,2,'Parent');");
  // Row 3 names parent 4, which comes later in ROWID order. The expected tree puts Orphan at the
  // top level, while Parent still goes under Inbox.
  const CategoryState state = LoadCategoryTreeModel(store());
  EXPECT_EQ(Describe(state.tree.top_level),
            "Scrapwell#0[15]{Inbox#2[2]{Parent#4[0]},Orphan#3[0],Trash#1[3]}");
}

TEST_F(CategoriesTest, UnusableStoredStateIsRebuiltFromTheRows) {
  LoadCategoryTreeModel(store());
  CreateCategory(store(), 2, "Child");
  struct Case {
    const char* name;
    std::function<void(ClipStore&)> damage;
    bool first_run;
  };
  // Only a default id that names no row counts as a first run; each of the three snapshot faults
  // leaves first_run false but still rebuilds the tree from the rows.
  const Case cases[] = {
      {"default names no row", [](ClipStore& s) { s.SetSetting("DefCat40", "999"); }, true},
      {"damaged snapshot", [](ClipStore& s) { s.SaveCategoryTree("\x01\x02garbage"); }, false},
      {"snapshot of an empty tree",
       [](ClipStore& s) { s.SaveCategoryTree(SerializeCategoryTree(CategoryTree{})); }, false},
      {"no snapshot row", [](ClipStore& s) { s.ExecSQL("DELETE FROM CATS"); }, false},
  };
  // Each case damages the store that the previous case's load has just repaired. After every case
  // the tree, DefCat40 and the rows must match the originals, with no category row added.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage(store());
    const CategoryState state = LoadCategoryTreeModel(store());
    EXPECT_EQ(state.first_run, c.first_run);
    EXPECT_EQ(Describe(state.tree.top_level),
              "Scrapwell#0[15]{Scrapwell#2[2]{Child#3[0]},Trash#1[3]}");
    EXPECT_EQ(store().GetSetting("DefCat40"), "2");
    EXPECT_EQ(CategoryRows(), QStringList({"Trash(1)", "Scrapwell(2)", "Child(3)"}));
  }
}

TEST_F(CategoriesTest, DefaultCanMoveButNeverToTheRootOrTheTrash) {
  CategoryState state = LoadCategoryTreeModel(store());
  const qint64 other = CreateCategory(store(), 0, "Other");
  // This brings state's tree up to date with the rows, so that Other, created after the first
  // load, appears in it.
  RebuildCategoryTree(store(), state);
  // Id 0 (the root) and id 1 (the trash) are both refused, and the setting stays "2". Moving the
  // default to Other moves icon 2 from Scrapwell#2 to Other#3.
  EXPECT_FALSE(SetDefaultCategory(store(), state, 0));
  EXPECT_FALSE(SetDefaultCategory(store(), state, 1));
  EXPECT_EQ(store().GetSetting("DefCat40"), "2");
  ASSERT_TRUE(SetDefaultCategory(store(), state, other));
  EXPECT_EQ(store().GetSetting("DefCat40"), "3");
  EXPECT_EQ(Describe(state.tree.top_level),
            "Scrapwell#0[15]{Scrapwell#2[0],Other#3[2],Trash#1[3]}");
}

TEST_F(CategoriesTest, CategoryStatementsBindEveryValue) {
  // The name contains quotes, a semicolon and SQL text, yet it reads back unchanged, so it never
  // becomes part of the statement's text.
  const qint64 id = CreateCategory(store(), 0, "it's \"mine\"; DROP TABLE CLIPDATA");
  EXPECT_EQ(CategoryName(store(), id), "it's \"mine\"; DROP TABLE CLIPDATA");
  EXPECT_EQ(ReadPurgeOption(store(), id), "N00000");
  // An id with no row reads as "N00000", and renaming it reports false.
  EXPECT_EQ(ReadPurgeOption(store(), 4242), "N00000");
  EXPECT_FALSE(RenameCategory(store(), 4242, "ghost"));
  EXPECT_FALSE(CategoryExists(store(), 4242));
  EXPECT_TRUE(RenameCategory(store(), id, "Grüße"));
  EXPECT_EQ(CategoryName(store(), id), "Grüße");
  // The number is zero-padded to five digits after the kind letter: 'D' with "7" is stored as
  // "D00007".
  WritePurgeOption(store(), id, 'D', "7");
  EXPECT_EQ(ReadPurgeOption(store(), id), "D00007");
  // The parent is stored as given, even though no row 77 exists.
  MoveCategory(store(), id, 77);
  SqlQuery parent = store().Query("SELECT ParentID FROM CATEGORIES WHERE ROWID=?", {id});
  ASSERT_TRUE(parent.Next());
  EXPECT_EQ(parent.Int64(0), 77);
}

TEST_F(CategoriesTest, DeletingACategorysClipsLeavesOtherCategoriesAlone) {
  // The clips get ROWIDs 1, 2 and 3 in categories 1, 2 and 1, each with one payload row. Deleting
  // category 1's clips must leave only clip 2 and its payload.
  for (int category : {1, 2, 1}) {
    store().ExecSQL("INSERT INTO CLIPDATA (CatID, Name) VALUES (?,?)", {category, "clip"});
    store().StoreClipPayload("payload", store().LastInsertId());
  }
  DeleteCategoryClips(store(), 1);
  SqlQuery clips = store().Query("SELECT group_concat(ROWID) FROM CLIPDATA");
  ASSERT_TRUE(clips.Next());
  EXPECT_EQ(clips.Text(0), "2");
  SqlQuery blobs = store().Query("SELECT group_concat(ClipID) FROM BLOBS");
  ASSERT_TRUE(blobs.Next());
  EXPECT_EQ(blobs.Text(0), "2");
}

}  // namespace
}  // namespace scrapwell
