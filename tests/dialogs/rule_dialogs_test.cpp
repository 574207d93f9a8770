// The rule dialogs against a real store: the rule list, the rule editor, the
// replacement pairs and the comments prompt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

#include "dialogs/tfrm_comments.h"
#include "dialogs/tfrm_new_rule.h"
#include "dialogs/tfrm_replace_list.h"
#include "dialogs/tfrm_rules.h"
#include "store/category_statements.h"
#include "store/clip_test_store.h"
#include "store/rule_records.h"

namespace scrapwell {
namespace {

// Fixture on a real test store that holds two categories, Scrapwell and Work under it, whose ids
// the tree items carry.
class RuleDialogsTest : public ClipStoreTestBase {
 protected:
  void SetUp() override {
    ClipStoreTestBase::SetUp();
    root_ = CreateCategory(store(), 0, "Scrapwell");
    work_ = CreateCategory(store(), root_, "Work");
  }

  // Bundles the store, a sink for messages, a tree filler that keeps category ids in UserRole, and
  // a creator that adds a real "Made" category under the parent item's id.
  RuleDialogServices Services() {
    return {store(), [this](const QString& text) { messages_.append(text); },
            [this](QTreeWidget& tree) {
              auto* root = new QTreeWidgetItem(QStringList{"Scrapwell"});
              root->setData(0, Qt::UserRole, root_);
              auto* work = new QTreeWidgetItem(root, QStringList{"Work"});
              work->setData(0, Qt::UserRole, work_);
              tree.addTopLevelItem(root);
            },
            [this](QTreeWidget&, QTreeWidgetItem* parent) -> QTreeWidgetItem* {
              // The new-category test shows that a parent is passed even when no item is selected:
              // the top-level item.
              const qint64 id =
                  CreateCategory(store(), parent->data(0, Qt::UserRole).toLongLong(), "Made");
              auto* item = new QTreeWidgetItem(parent, QStringList{"Made"});
              item->setData(0, Qt::UserRole, id);
              return item;
            }};
  }
  // std::nullopt opens an empty editor for a new rule; a name opens the stored rule with that
  // name.
  TfrmNewRule& Editor(std::optional<QString> name = std::nullopt) {
    editor_ = std::make_unique<TfrmNewRule>(Services(), std::move(name));
    editor_->show();
    return *editor_;
  }
  void SelectCategory(TfrmNewRule& editor, qint64 id) {
    for (QTreeWidgetItemIterator it(editor.tvCategories); *it; ++it) {
      // Every match is made current, so with duplicate ids the last one wins.
      if ((*it)->data(0, Qt::UserRole).toLongLong() == id) editor.tvCategories->setCurrentItem(*it);
    }
  }

  qint64 root_ = 0;
  qint64 work_ = 0;
  QStringList messages_;
  std::unique_ptr<TfrmNewRule> editor_;
};

TEST_F(RuleDialogsTest, ANewRuleIsSavedAsOneRowWithEveryColumn) {
  TfrmNewRule& editor = Editor();
  // Defaults of a new rule: transfer on, ignore off, and the second field disabled until And or Or
  // is clicked.
  EXPECT_TRUE(editor.chkTransfer->isChecked());
  EXPECT_FALSE(editor.chkIgnore->isChecked());
  EXPECT_FALSE(editor.cbField2->isEnabled());
  editor.edtName->setText("Code");
  editor.cbField1->setCurrentIndex(1);  // Window
  editor.cbOp1->setCurrentIndex(0);     // contains
  editor.edtVal1->setText(" Editor ");
  editor.chkAnd->click();
  editor.cbField2->setCurrentIndex(4);  // Is Text
  // A second field of Is Text leaves no operation to choose, so cbOp2 is disabled and its column
  // is saved as "-".
  EXPECT_FALSE(editor.cbOp2->isEnabled());
  SelectCategory(editor, work_);
  editor.chkPrompt->click();
  editor.edtRepSrc->setText(" +\r");
  editor.edtRepNew->setText(" \r");
  editor.edtPasteWin->setText("Terminal");
  editor.btnSave->click();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
  EXPECT_EQ(editor.saved_name(), "Code");
  // The expected row keeps the value and the replacement texts verbatim, including spaces and
  // "\r", and stores the folder as the Work id.
  const RuleRecord expected{
      "Code", "1",        "0",    " Editor ", "4", "-", "", "1", QString::number(work_),
      "1",    "Terminal", " +\r", " \r"};
  EXPECT_EQ(ReadRule(store(), "Code"), expected);

  // The same name again: refused, the dialog stays open with the name focused.
  TfrmNewRule& again = Editor();
  again.edtName->setText("Code");
  again.cbField1->setCurrentIndex(6);  // Is Image
  SelectCategory(again, work_);
  again.btnSave->click();
  EXPECT_EQ(messages_, QStringList{TfrmNewRule::kNameTaken});
  EXPECT_FALSE(again.saved_name());
  EXPECT_TRUE(again.isVisible());
  // The refused save must leave the stored row exactly as before.
  EXPECT_EQ(ReadRule(store(), "Code"), expected);
}

// Opening each stored rule and saving it again must write back the same row, including "-"
// operations, an empty folder and trailing spaces.
TEST_F(RuleDialogsTest, OpeningAndSavingARuleChangesNothing) {
  const RuleRecord rules[] = {
      {"spaces kept", "0", "1", "  x  ", "-", "-", "", "0", QString::number(work_), "0", "Win ",
       " +\r", "+\r"},
      {"image", "6", "-", "", "3", "1", "Image 1", "1", QString::number(work_), "0", "", "", ""},
      {"text and kind", "0", "0", "abc", "4", "-", "", "2", QString::number(work_), "1", "", "",
       ""},
      {"dropper", "1", "2", "spam", "-", "-", "", "0", "", "0", "", "", ""},
  };
  for (const RuleRecord& rule : rules) {
    InsertRule(store(), rule);
    TfrmNewRule& editor = Editor(rule.name);
    if (rule.field1 == "6") {
      EXPECT_EQ(editor.cbOp2->currentText(), "does not contain");
    }
    if (rule.field2 == "4") {
      // A stored Is Text second field leaves cbOp2 with no item selected.
      EXPECT_EQ(editor.cbOp2->currentIndex(), -1);
    }
    editor.btnSave->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_EQ(ReadRule(store(), rule.name), rule) << rule.name.toStdString();
  }
}

TEST_F(RuleDialogsTest, SaveNamesTheFirstFaultAndFocusesItsControl) {
  TfrmNewRule& editor = Editor();
  struct Step {
    std::function<void()> fix_previous;
    const char* message;
    QWidget* focused;
  };
  // Each step fixes the fault found by the previous step, so Save must report the next fault in
  // this order, one message at a time.
  const Step steps[] = {
      {[] {}, TfrmNewRule::kNoName, editor.edtName},
      {[&] { editor.edtName->setText("r"); }, TfrmNewRule::kNoField, editor.cbField1},
      {[&] { editor.cbField1->setCurrentIndex(0); }, TfrmNewRule::kNoOperation, editor.cbOp1},
      {[&] {
         editor.cbOp1->setCurrentIndex(2);
         editor.chkOr->click();
       },
       TfrmNewRule::kNoSecondField, editor.cbField2},
      {[&] { editor.cbField2->setCurrentIndex(3); }, TfrmNewRule::kNoSecondOperation, editor.cbOp2},
      {[&] {
         editor.cbOp2->setCurrentIndex(1);
         // Clearing the current item leaves no folder chosen.
         editor.tvCategories->setCurrentItem(nullptr);
       },
       TfrmNewRule::kNoFolder, editor.tvCategories},
  };
  for (const Step& step : steps) {
    step.fix_previous();
    messages_.clear();
    editor.btnSave->click();
    ASSERT_EQ(messages_, QStringList{step.message});
    EXPECT_EQ(editor.focusWidget(), step.focused) << step.message;
  }
  // A pattern that does not compile is refused with where it fails.
  SelectCategory(editor, work_);
  // Patterns are separated by "\r". The second, "(open", does not compile, so the message numbers
  // it 2 and no row is saved.
  editor.edtRepSrc->setText("ok\r(open\r");
  messages_.clear();
  editor.btnSave->click();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith("Pattern 2 does not compile: "))
      << messages_[0].toStdString();
  EXPECT_FALSE(ReadRule(store(), "r"));
  editor.edtRepSrc->setText("ok\r");
  messages_.clear();
  editor.btnSave->click();
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_TRUE(ReadRule(store(), "r"));
}

// Ignore unchecks transfer and prompt and hides the folder tree and paste window; values typed
// earlier are saved empty.
TEST_F(RuleDialogsTest, IgnoreClearsTheOtherActionsAndSavesThemEmpty) {
  TfrmNewRule& editor = Editor();
  editor.edtName->setText("drop");
  editor.cbField1->setCurrentIndex(5);
  editor.edtPasteWin->setText("Terminal");
  editor.edtRepSrc->setText("a\r");
  editor.chkPrompt->click();
  editor.chkIgnore->click();
  EXPECT_FALSE(editor.chkTransfer->isChecked());
  EXPECT_FALSE(editor.chkPrompt->isChecked());
  EXPECT_TRUE(editor.tvCategories->isHidden());
  EXPECT_TRUE(editor.edtPasteWin->isHidden());
  editor.btnSave->click();
  const std::optional<RuleRecord> rule = ReadRule(store(), "drop");
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->folder_name, "");
  EXPECT_EQ(rule->paste_win, "");
  EXPECT_EQ(rule->rep_src, "");
  EXPECT_EQ(rule->prompt, "0");
  // Prompting turns the transfer back on.
  TfrmNewRule& other = Editor();
  other.chkIgnore->click();
  other.chkPrompt->click();
  EXPECT_FALSE(other.chkIgnore->isChecked());
  EXPECT_TRUE(other.chkTransfer->isChecked());
  EXPECT_FALSE(other.tvCategories->isHidden());
}

TEST_F(RuleDialogsTest, NewCategoryGoesUnderTheSelectedItemAndIsChosen) {
  TfrmNewRule& editor = Editor();
  // With no current item, the new category goes under the top-level item and becomes the current
  // one.
  editor.tvCategories->setCurrentItem(nullptr);
  editor.btnNewCategory->click();
  QTreeWidgetItem* made = editor.tvCategories->currentItem();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->text(0), "Made");
  EXPECT_EQ(made->parent(), editor.tvCategories->topLevelItem(0));
  EXPECT_TRUE(CategoryExists(store(), made->data(0, Qt::UserRole).toLongLong()));
}

// Pairs are split on "\r" and counted by the search field: text after the last "\r" is dropped, a
// field without "\r" is one pair, a missing replacement becomes "", and extra replacements are
// dropped.
TEST(ReplacementPairsTest, FieldsSplitIntoPairs) {
  using Pairs = std::vector<std::pair<QString, QString>>;
  EXPECT_EQ(ReplacementPairs("a", "b"), (Pairs{{"a", "b"}}));
  EXPECT_EQ(ReplacementPairs("", ""), (Pairs{{"", ""}}));
  EXPECT_EQ(ReplacementPairs("a\rb\rtail", "1\r"), (Pairs{{"a", "1"}, {"b", ""}}));
  EXPECT_EQ(ReplacementPairs("a\r", "1\r2\r3\r"), (Pairs{{"a", "1"}}));
}

TEST(ReplaceListDialogTest, AddEditUpdateDeleteAndSave) {
  // Starts with the single pair "x" to "y".
  TfrmReplaceList dialog("x", "y", nullptr);
  ASSERT_EQ(dialog.lvPairs->topLevelItemCount(), 1);
  // A line break cannot be typed into a pair.
  QTest::keyClicks(dialog.edtSearch, "a");
  // Neither Return nor an insert that holds "\n" puts a line break in: the insert is refused
  // whole, leaving "a".
  QTest::keyClick(dialog.edtSearch, Qt::Key_Return);
  dialog.edtSearch->insert("b\nc");
  EXPECT_EQ(dialog.edtSearch->text(), "a");
  dialog.edtSearch->setText("(\\d+)");
  dialog.edtReplace->setText("<$1>");
  dialog.btnAdd->click();
  dialog.lvPairs->setCurrentItem(dialog.lvPairs->topLevelItem(0));
  // Edit loads the pair into the boxes, turns Add into Update and disables Delete until the update
  // is done.
  dialog.btnEdit->click();
  EXPECT_EQ(dialog.btnAdd->text(), "Update");
  EXPECT_FALSE(dialog.btnDelete->isEnabled());
  EXPECT_EQ(dialog.edtSearch->text(), "x");
  dialog.edtReplace->setText("z");
  dialog.btnAdd->click();
  EXPECT_EQ(dialog.btnAdd->text(), "Add");
  EXPECT_TRUE(dialog.btnDelete->isEnabled());
  // Each side is joined with a trailing "\r", and the updated pair keeps its first place.
  EXPECT_EQ(dialog.Lists(), std::make_pair(QString("x\r(\\d+)\r"), QString("z\r<$1>\r")));
  dialog.lvPairs->setCurrentItem(dialog.lvPairs->topLevelItem(0));
  dialog.btnDelete->click();
  EXPECT_EQ(dialog.Lists(), std::make_pair(QString("(\\d+)\r"), QString("<$1>\r")));
}

// Deleting takes effect in the store at once, but the order in RuleSeq is only written when OK
// closes the list.
TEST_F(RuleDialogsTest, TheListKeepsTheOrderInRuleSeqWhenItCloses) {
  for (const char* name : {"one", "two", "three"}) {
    InsertRule(store(), {name, "0", "0", "x", "-", "-", "", "0", "", "0", "", "", ""});
  }
  WriteRuleOrder(store(), {"one", "two", "three"});
  TfrmRules list(Services());
  QStringList opened;
  // The real editor is replaced by a stub: a new rule comes back as "four", "two" is renamed
  // "TWO", and any other rule is cancelled.
  list.set_editor([&](const RuleDialogServices&, std::optional<QString> name,
                      QWidget*) -> std::optional<QString> {
    opened.append(name.value_or("<new>"));
    if (!name) return QString("four");
    return name == "two" ? std::optional<QString>("TWO") : std::nullopt;
  });
  list.show();
  list.lbRules->setCurrentRow(0);
  // "one" cannot move up. Down makes the order two, one, three; New adds four; editing row 0
  // renames two to TWO; row 2 (three) is cancelled; row 1 (one) is deleted.
  list.btnUp->click();  // the first stays first
  list.btnDown->click();
  EXPECT_EQ(list.lbRules->currentRow(), 1);
  list.btnNew->click();
  list.lbRules->setCurrentRow(0);
  list.btnEdit->click();  // "two", renamed
  list.lbRules->setCurrentRow(2);
  list.btnEdit->click();  // "three", cancelled
  list.lbRules->setCurrentRow(1);
  list.btnDelete->click();
  EXPECT_FALSE(ReadRule(store(), "one"));
  EXPECT_EQ(opened, QStringList({"<new>", "two", "three"}));
  EXPECT_EQ(ReadRuleOrder(store()), QStringList({"one", "two", "three"})) << "written at close";
  list.btnOK->click();
  EXPECT_EQ(ReadRuleOrder(store()), QStringList({"TWO", "three", "four"}));
}

// The helper acts on every visible prompt. Ask gives the memo's lines after OK and std::nullopt
// after the close box.
TEST(CommentsPromptTest, OkGivesTheLinesAndTheCloseBoxNothing) {
  const auto answer = [](const std::function<void(TfrmComments&)>& act) {
    QTimer::singleShot(0, [act] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* prompt = qobject_cast<TfrmComments*>(widget); prompt && prompt->isVisible()) {
          act(*prompt);
        }
      }
    });
    return TfrmComments::Ask();
  };
  const auto lines = answer([](TfrmComments& prompt) {
    EXPECT_EQ(prompt.windowTitle(), "Scrapwell Comments");
    EXPECT_TRUE(prompt.Memo1->toPlainText().isEmpty());
    prompt.Memo1->setPlainText("first\nsecond");
    prompt.btnOK->click();
  });
  EXPECT_EQ(lines, QStringList({"first", "second"}));
  EXPECT_EQ(answer([](TfrmComments& prompt) { prompt.close(); }), std::nullopt);

  // From the keyboard alone: Enter in the memo adds a line, Tab then Enter
  // answers.
  const auto typed = answer([](TfrmComments& prompt) {
    prompt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    QTest::keyClicks(prompt.Memo1, "one");
    QTest::keyClick(prompt.Memo1, Qt::Key_Return);
    QTest::keyClicks(prompt.Memo1, "two");
    QTest::keyClick(prompt.Memo1, Qt::Key_Tab);
    ASSERT_TRUE(prompt.btnOK->hasFocus());
    QTest::keyClick(prompt.btnOK, Qt::Key_Return);
    // Not answered: the close box ends the prompt, and the test shows it.
    if (prompt.isVisible()) prompt.close();
  });
  EXPECT_EQ(typed, QStringList({"one", "two"}));
}

}  // namespace
}  // namespace scrapwell
