// The category pane's commands on a started main window and a real store:
// new, rename, delete, moving categories, the purge properties, the enabled
// commands and the tray's category picker.
#include "mainwindow/categories/category_pane.h"

#include <QTreeWidget>
#include <deque>

#include "clip_list_fixture.h"
#include "mainwindow/common/command_set.h"
#include "store/category_model.h"

namespace scrapwell {
namespace {

// Runs the pane on ClipListTest's started window and store. The pane's dialogs are replaced with
// scripted fakes that record what they were shown and answer from the fields below.
class CategoryPaneTest : public ClipListTest {
 protected:
  void SetUp() override {
    ClipListTest::SetUp();
    // The Trash stands last under the root, as a loaded tree has it.
    QTreeWidgetItem* root = tree().topLevelItem(0);
    root->insertChild(root->childCount() - 2, root->takeChild(root->childCount() - 1));
    // Message boxes go into messages_ instead of onto the screen.
    window_.set_message_box([this](const QString& text) { messages_.append(text); });
    CategoryDialogs dialogs;
    // Each name prompt records the name it was shown and answers from the front of names_. Once
    // the queue is empty it answers an empty string, which the pane takes as Cancel.
    dialogs.ask_name = [this](const QString& name) {
      shown_names_.append(name);
      if (names_.empty()) return QString();
      const QString answer = names_.front();
      names_.pop_front();
      return answer;
    };
    // Answers purge_answer_; std::nullopt stands for Cancel.
    dialogs.ask_purge_option = [this](const QString& stored) {
      shown_purge_options_.append(stored);
      return purge_answer_;
    };
    dialogs.ask_warning = [this](const QString& question) {
      warnings_.append(question);
      return warning_answer_;
    };
    // Fills a separate tree and runs while_picker_open_ to act while the picker is open. It then
    // chooses the node with picked_id_; if no node has that id, nothing is chosen.
    dialogs.run_picker = [this](const QString& caption, QPoint, const QRect&,
                                const std::function<void(QTreeWidget&)>& fill,
                                const std::function<void(const QTreeWidgetItem&)>& chosen) {
      picker_captions_.append(caption);
      QTreeWidget copy;
      fill(copy);
      if (while_picker_open_) while_picker_open_();
      if (QTreeWidgetItem* node = FindCategoryItem(&copy, picked_id_)) chosen(*node);
    };
    pane().set_dialogs(dialogs);
  }

  CategoryPane& pane() { return window_.category_pane(); }
  QTreeWidget& tree() { return *window_.etCategories; }
  QTreeWidgetItem* Node(qint64 id) { return FindCategoryItem(&tree(), id); }
  QTreeWidgetItem* Root() { return tree().topLevelItem(0); }

  // A category made with "New Category" under `parent_id`'s node.
  qint64 NewCategory(qint64 parent_id, const QString& name) {
    // Selecting the parent puts the new category under it. The new id is read back as MAX(ROWID),
    // so it is the highest row, and 0 if the table is empty.
    tree().setCurrentItem(Node(parent_id));
    names_.push_back(name);
    pane().mnuCategoryClick();
    SqlQuery query = store().Query("SELECT MAX(ROWID) FROM CATEGORIES;");
    return query.Next() ? query.Int64(0) : 0;
  }
  // id fills the query's single placeholder; -1 means no row came back.
  qint64 Count(SqlText sql, qint64 id = 0) {
    SqlQuery query = store().Query(sql, {id});
    return query.Next() ? query.Int64(0) : -1;
  }
  // The tree the next start shows.
  CategoryTree StoredTree() { return LoadCategoryTreeModel(store()).tree; }
  QStringList Captions(const QTreeWidgetItem* parent) {
    QStringList captions;
    for (int i = 0; i < parent->childCount(); ++i) captions.append(parent->child(i)->text(0));
    return captions;
  }

  // Answers for ask_name, taken front first.
  std::deque<QString> names_;
  QStringList shown_names_;
  std::optional<QString> purge_answer_;
  QStringList shown_purge_options_;
  // true answers Yes to the delete warning.
  bool warning_answer_ = true;
  QStringList warnings_;
  QStringList messages_;
  QStringList picker_captions_;
  // 0 picks the display root.
  qint64 picked_id_ = 0;
  std::function<void()> while_picker_open_;
};

TEST_F(CategoryPaneTest, NewCategoryGoesUnderTheSelectedNodeAndIsStored) {
  // Column 1 of a node holds its id and column 2 its parent's id. The stored row starts with
  // PurgeOpts "N00000".
  const qint64 sub = NewCategory(default_id_, "Sub");
  QTreeWidgetItem* node = Node(sub);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->parent(), Node(default_id_));
  EXPECT_EQ(node->text(1), QString::number(sub));
  EXPECT_EQ(node->text(2), QString::number(default_id_));
  {
    SqlQuery row =
        store().Query("SELECT ParentID, CatName, PurgeOpts FROM CATEGORIES WHERE ROWID=?", {sub});
    ASSERT_TRUE(row.Next());
    EXPECT_EQ(row.Int64(0), default_id_);
    EXPECT_EQ(row.Text(1), "Sub");
    EXPECT_EQ(row.Text(2), "N00000");
  }
  EXPECT_NE(StoredTree().FindById(sub), nullptr);

  // Under the display root the Trash stays last.
  const qint64 top = NewCategory(0, "Top");
  // A new top-level category is inserted before the Trash, not after it.
  EXPECT_EQ(Captions(Root()).back(), "Trash");
  EXPECT_EQ(Node(top)->parent(), Root());

  // Cancel (an empty name) makes nothing.
  const qint64 rows = Count("SELECT COUNT(*) FROM CATEGORIES WHERE ROWID<>?");
  // names_ is empty, so the prompt answers empty, which means Cancel.
  tree().setCurrentItem(Node(default_id_));
  pane().mnuCategoryClick();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CATEGORIES WHERE ROWID<>?"), rows);
}

TEST_F(CategoryPaneTest, RenameChangesNodeRowAndSnapshotButNeverTheRootOrTheTrash) {
  const qint64 sub = NewCategory(default_id_, "Sub");
  tree().setCurrentItem(Node(sub));
  names_.push_back("Renamed");
  pane().mnuRenameClick();
  EXPECT_EQ(shown_names_.back(), "Sub");
  EXPECT_EQ(Node(sub)->text(0), "Renamed");
  EXPECT_EQ(CategoryName(store(), sub), "Renamed");
  EXPECT_EQ(StoredTree().FindById(sub)->caption, "Renamed");

  // Cancel keeps the name.
  pane().mnuRenameClick();
  EXPECT_EQ(Node(sub)->text(0), "Renamed");

  // The root and the Trash refuse a rename without asking, so shown_names_ does not grow. Their
  // "Nope" answers stay queued.
  const int asked = shown_names_.size();
  for (QTreeWidgetItem* node : {Root(), Node(trash_id_)}) {
    tree().setCurrentItem(node);
    names_.push_back("Nope");
    pane().mnuRenameClick();
  }
  EXPECT_EQ(shown_names_.size(), asked);
  EXPECT_EQ(Root()->text(0), "Scrapwell");
  EXPECT_EQ(Node(trash_id_)->text(0), "Trash");
}

TEST_F(CategoryPaneTest, DeletingACategoryDeletesItsWholeSubtreeInTheStore) {
  const qint64 parent = NewCategory(default_id_, "Parent");
  const qint64 child = NewCategory(parent, "Child");
  const qint64 grandchild = NewCategory(child, "Grandchild");
  // A clip outside the subtree, to show that deleting the subtree leaves it alone.
  const qint64 kept = AddClip(default_id_, "kept");
  for (qint64 id : {parent, child, grandchild}) AddClip(id, "gone");
  tree().setCurrentItem(Node(parent));

  // No: nothing changes.
  warning_answer_ = false;
  pane().mnuDeleteClick();
  ASSERT_EQ(warnings_.size(), 1);
  EXPECT_EQ(warnings_[0],
            "Warning - All items within this category will be deleted.\n"
            "Are you sure you want to continue?");
  EXPECT_NE(Node(parent), nullptr);
  EXPECT_EQ(ClipsIn(child), 1);

  warning_answer_ = true;
  pane().mnuDeleteClick();
  for (qint64 id : {parent, child, grandchild}) {
    EXPECT_EQ(Node(id), nullptr);
    EXPECT_EQ(StoredTree().FindById(id), nullptr);
    EXPECT_FALSE(CategoryExists(store(), id));
    EXPECT_EQ(ClipsIn(id), 0);
  }
  // No clip or blob is left pointing at a deleted row. Count binds its default 0 here.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CLIPDATA WHERE CatID NOT IN "
                  "(SELECT ROWID FROM CATEGORIES) AND ROWID<>?"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM BLOBS WHERE ClipID NOT IN (SELECT ROWID FROM CLIPDATA) "
                  "AND ClipID<>?"),
            0);
  EXPECT_EQ(ClipsIn(default_id_), 2);  // the welcome clip and `kept`
  // The parent's node is selected and its clips are listed.
  EXPECT_EQ(tree().currentItem(), Node(default_id_));
  ASSERT_EQ(model().rowCount(), 2);
  EXPECT_EQ(model().clip_ids().front(), kept);
}

TEST_F(CategoryPaneTest, DeleteRefusesTheDefaultCategoryItsAncestorsAndTheTrash) {
  const qint64 outer = NewCategory(0, "Outer");
  const qint64 inner = NewCategory(outer, "Inner");
  AddClip(inner, "clip");
  tree().setCurrentItem(Node(inner));
  // Making inner the default protects both inner and its ancestor outer from deletion.
  pane().SetasDefault1Click();
  ASSERT_EQ(session_.categories.default_cat_id.toLongLong(), inner);

  struct Case {
    qint64 node;
    QString message;
  };
  const Case cases[] = {
      {inner,
       "This category is currently the default category.\n"
       "Please make another category the default before deleting this one."},
      {outer,
       "A category within this one is the default category.\n"
       "Please make another category the default before deleting this one."},
      {trash_id_, QString()},
  };
  for (const Case& c : cases) {
    messages_.clear();
    tree().setCurrentItem(Node(c.node));
    pane().mnuDeleteClick();
    EXPECT_EQ(messages_.value(0), c.message) << c.node;
    EXPECT_NE(Node(c.node), nullptr);
    EXPECT_TRUE(CategoryExists(store(), c.node));
  }
  EXPECT_EQ(ClipsIn(inner), 1);
  // None of the refusals got as far as the warning question.
  EXPECT_TRUE(warnings_.isEmpty());

  // An empty category goes without a question.
  const qint64 empty = NewCategory(0, "Empty");
  tree().setCurrentItem(Node(empty));
  // A category with no clips is deleted without the warning.
  pane().mnuDeleteClick();
  EXPECT_EQ(Node(empty), nullptr);
  EXPECT_TRUE(warnings_.isEmpty());
}

TEST_F(CategoryPaneTest, CategoriesMoveOnlyWhereTheyCanLandAndTheMoveLasts) {
  const qint64 work = NewCategory(0, "Moving");
  const qint64 child = NewCategory(work, "Child");
  const qint64 grandchild = NewCategory(child, "Grandchild");
  const qint64 other = NewCategory(0, "Other");

  // A category cannot land on itself, on its descendants, on the root (already its parent) or on
  // the Trash.
  for (qint64 target : {work, child, grandchild, qint64(0), trash_id_}) {
    EXPECT_FALSE(pane().MoveCategoryNode(Node(work), Node(target))) << target;
  }
  // The root and the Trash never move.
  EXPECT_FALSE(pane().MoveCategoryNode(Root(), Node(other)));
  EXPECT_FALSE(pane().MoveCategoryNode(Node(trash_id_), Node(other)));
  EXPECT_EQ(Node(work)->parent(), Root());

  EXPECT_TRUE(pane().MoveCategoryNode(Node(work), Node(other)));
  EXPECT_EQ(Node(work)->parent(), Node(other));
  EXPECT_EQ(Node(work)->text(2), QString::number(other));
  // Children travel with the moved node.
  EXPECT_EQ(Node(grandchild)->parent(), Node(child));
  EXPECT_EQ(Count("SELECT ParentID FROM CATEGORIES WHERE ROWID=?", work), other);

  // Back at the root it stands before the Trash; the next start agrees.
  EXPECT_TRUE(pane().MoveCategoryNode(Node(work), Root()));
  EXPECT_EQ(Captions(Root()).back(), "Trash");
  // Reloading from the store shows the move was saved.
  pane().LoadCategoryTree();
  EXPECT_EQ(Node(work)->parent(), Root());
  EXPECT_EQ(Node(grandchild)->parent()->parent(), Node(work));
  EXPECT_EQ(Captions(Root()).back(), "Trash");
}

TEST_F(CategoryPaneTest, PropertiesStoreTheDialogsValueAndCancelKeepsTheOldOne) {
  const qint64 sub = NewCategory(default_id_, "Sub");
  tree().setCurrentItem(Node(sub));
  purge_answer_ = "D00007";
  pane().mnuCatPropsClick();
  EXPECT_EQ(shown_purge_options_.back(), "N00000");
  EXPECT_EQ(ReadPurgeOption(store(), sub), "D00007");

  purge_answer_ = std::nullopt;
  pane().mnuCatPropsClick();
  EXPECT_EQ(shown_purge_options_.back(), "D00007");
  EXPECT_EQ(ReadPurgeOption(store(), sub), "D00007");
}

TEST_F(CategoryPaneTest, CommandsFitTheSelectedNode) {
  struct Case {
    qint64 node;
    // The expected enabled state of each command, and whether SetasDefault1 shows as checked.
    bool set_default, rename, remove, properties, checked;
  };
  // The root enables nothing and the Trash only Properties; only the default category shows
  // SetasDefault1 checked.
  const Case cases[] = {
      {0, false, false, false, false, false},
      {trash_id_, false, false, false, true, false},
      {work_id_, true, true, true, true, false},
      {default_id_, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    tree().setCurrentItem(Node(c.node));
    pane().UpdateCategoryCommands();
    EXPECT_EQ(Enabled("SetasDefault1"), c.set_default) << c.node;
    EXPECT_EQ(Enabled("RenameCategory1"), c.rename) << c.node;
    EXPECT_EQ(Enabled("DeleteCategory1"), c.remove) << c.node;
    EXPECT_EQ(Enabled("Properties1"), c.properties) << c.node;
    EXPECT_EQ(ActionNamed(window_, "SetasDefault1")->isChecked(), c.checked) << c.node;
  }
}

TEST_F(CategoryPaneTest, SelectingACategoryListsItOnceAndRestoresTheStatusText) {
  window_.SetStatusPanelText(1, "before");
  const qint64 clip = AddClip(default_id_, "in default");
  tree().setCurrentItem(Node(default_id_));
  EXPECT_EQ(list().listed_category_id(), default_id_);
  EXPECT_EQ(model().clip_ids().front(), clip);
  // Listing a category puts panel 1's text back as it was.
  EXPECT_EQ(window_.StatusPanelText(1), "before");

  // Selecting it again reads nothing anew.
  const qint64 later = AddClip(default_id_, "later");
  tree().setCurrentItem(Root());
  tree().setCurrentItem(Node(default_id_));
  EXPECT_EQ(model().clip_ids().front(), later);
  // While list_quiet is set, selecting another category leaves the listing as it was.
  window_.state().list_quiet = true;
  tree().setCurrentItem(Node(work_id_));
  EXPECT_EQ(list().listed_category_id(), default_id_);
  window_.state().list_quiet = false;
}

TEST_F(CategoryPaneTest, PickerSetsTheDefaultByIdAndKeepsCategoriesMadeMeanwhile) {
  const qint64 target = NewCategory(0, "Target");
  qint64 made_meanwhile = 0;
  while_picker_open_ = [&] { made_meanwhile = NewCategory(0, "Meanwhile"); };
  picked_id_ = target;
  // The picked id is saved as the DefCat40 setting, and the two nodes' icons swap.
  window_.commands()[Command::mnuDefCat].trigger();
  EXPECT_EQ(picker_captions_, QStringList{"Set Default Category"});
  EXPECT_EQ(store().GetSetting("DefCat40"), QString::number(target));
  EXPECT_EQ(Node(target)->data(0, kCategoryIconRole).toInt(), kDefaultCategoryIcon);
  EXPECT_EQ(Node(default_id_)->data(0, kCategoryIconRole).toInt(), kCategoryIcon);
  // The pick must not drop a category that was made while the picker was open.
  EXPECT_NE(Node(made_meanwhile), nullptr);
  // What the next start shows.
  const CategoryState next_start = LoadCategoryTreeModel(store());
  EXPECT_EQ(next_start.default_cat_id, QString::number(target));
  // The next start's top level has as many children as the displayed root.
  EXPECT_EQ(next_start.tree.top_level[0].children.size(), size_t(Root()->childCount()));

  // The root and the Trash are refused without a word; a second picker
  // while one is open does nothing.
  while_picker_open_ = [&] { window_.commands()[Command::MoveClip1].trigger(); };
  for (qint64 refused : {qint64(0), trash_id_}) {
    picked_id_ = refused;
    window_.commands()[Command::mnuDefCat].trigger();
  }
  EXPECT_EQ(store().GetSetting("DefCat40"), QString::number(target));
  EXPECT_TRUE(messages_.isEmpty());
  // One caption for the first pick and one for each refused id; the nested MoveClip1 added none.
  EXPECT_EQ(picker_captions_.size(), 3);
}

TEST_F(CategoryPaneTest, PickerMovesTheSelectedClipOnly) {
  const qint64 first = AddClip(work_id_, "first");
  const qint64 second = AddClip(work_id_, "second");
  // Listing default first and then work makes work the listed category.
  Show(default_id_);
  Show(work_id_);
  ASSERT_EQ(model().rowCount(), 2);

  // No row selected, or the root chosen: nothing moves.
  selection().clearSelection();
  picked_id_ = default_id_;
  window_.commands()[Command::MoveClip1].trigger();
  EXPECT_EQ(picker_captions_.back(), "Move Last Clip to ...");
  EXPECT_EQ(ClipsIn(work_id_), 2);
  // Row 0 is selected, but the root is picked, so nothing moves.
  SelectRows({0});
  picked_id_ = 0;
  window_.commands()[Command::MoveClip1].trigger();
  EXPECT_EQ(ClipsIn(work_id_), 2);

  picked_id_ = default_id_;
  window_.commands()[Command::MoveClip1].trigger();
  EXPECT_EQ(ClipsIn(work_id_), 1);
  // Row 0 held `second`, so only `first` is still listed.
  EXPECT_EQ(model().clip_ids(), std::vector<qint64>{first});
  EXPECT_EQ(Count("SELECT CatID FROM CLIPDATA WHERE ROWID=?", second), default_id_);
}

}  // namespace
}  // namespace scrapwell
