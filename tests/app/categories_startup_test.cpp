/*
 * Startup tests of the category tree, the default and trash categories and the welcome clip. Each
 * RunOnce call is one program run on the test's database and hands the main window to a callback.
 * Between runs, the tests open their own ClipStore on DatabasePath() to read or change rows
 * directly. Shown() renders the whole tree as text, so one assertion compares captions, icons and
 * nesting together.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTextBlock>
#include <QTreeWidget>

#include "mainwindow/categories/category_pane.h"
#include "mainwindow/common/category_tree_widget.h"
#include "richtext/edit_cache.h"
#include "startup_fixture.h"
#include "store/category_tree.h"
#include "store/welcome_document.h"
#include "support/actions.h"

namespace scrapwell {
namespace {

class CategoryStartupTest : public StartupTest {
 protected:
  // "caption[icon]{children}" of what the tree control shows.
  static QString Shown(const QTreeWidgetItem* item) {
    // Each node prints as caption[icon index], followed by its children in braces. For example, a
    // root with two leaves gives "Root[15]{A[2],B[3]}".
    QString text =
        QString("%1[%2]").arg(item->text(0)).arg(item->data(0, kCategoryIconRole).toInt());
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i) children.append(Shown(item->child(i)));
    return children.isEmpty() ? text : text + "{" + children.join(",") + "}";
  }
  static QString Shown(const QTreeWidget* tree) {
    // Any tree that does not have exactly one top-level item yields a fixed text, so the
    // comparison fails with a readable value.
    return tree->topLevelItemCount() == 1 ? Shown(tree->topLevelItem(0)) : "not one root";
  }
  QStringList Clips() const {
    // A separate connection is opened on each call. Each row is returned as
    // "Name|CatID|Type|Window|Size" in the order the query yields them.
    ClipStore store(DatabasePath());
    QStringList clips;
    SqlQuery query = store.Query("SELECT Name, CatID, Type, Window, Size FROM CLIPDATA");
    while (query.Next()) {
      clips.append(QString("%1|%2|%3|%4|%5")
                       .arg(query.Text(0))
                       .arg(query.Int64(1))
                       .arg(query.Text(2), query.Text(3))
                       .arg(query.Int64(4)));
    }
    return clips;
  }
};

TEST_F(CategoryStartupTest, FirstStartShowsTheTreeSelectsTheDefaultAndStoresOneWelcomeClip) {
  // The welcome clip is expected in category 2, the default, with a Size equal to the RTF's byte
  // length.
  const QString welcome_row =
      QString("Welcome to Scrapwell|2|Text|Scrapwell|%1").arg(WelcomeDocument().size());
  RunOnce([&](TfrmMain& window) {
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    // Icon indices seen in these tests: 15 for the root, 2 for the current default category and 3
    // for the trash.
    EXPECT_EQ(Shown(window.etCategories), "Scrapwell[15]{Scrapwell[2],Trash[3]}");
    window.FormShow();
    EXPECT_EQ(window.CurrentCategoryId(), 2);
    // Clip ids start at 1 in a new store, so id 1 is the welcome clip.
    EXPECT_EQ(window.store()->LoadClipPayload(1), WelcomeDocument());
  });
  EXPECT_EQ(Clips(), QStringList({welcome_row}));
  // Both settings hold category ids as text: 2 for the default and 1 for the trash.
  EXPECT_EQ(StoredSetting("DefCat40"), "2");
  EXPECT_EQ(StoredSetting("TrashCat40"), "1");

  // The second start shows the tree as it was left, and stores no second
  // welcome clip.
  RunOnce([&](TfrmMain& window) {
    EXPECT_EQ(Shown(window.etCategories), "Scrapwell[15]{Scrapwell[2],Trash[3]}");
    // The root is collapsed here, and the third run checks that this state was kept across the
    // restart.
    window.etCategories->topLevelItem(0)->setExpanded(false);
  });
  EXPECT_EQ(Clips(), QStringList({welcome_row}));
  RunOnce([&](TfrmMain& window) {
    EXPECT_FALSE(window.etCategories->topLevelItem(0)->isExpanded()) << "tree not saved at exit";
  });
}

TEST_F(CategoryStartupTest, WelcomeDocumentReadsBackWithItsFormatting) {
  const QByteArray document = WelcomeDocument();
  EXPECT_TRUE(document.startsWith("{\\rtf1"));
  EXPECT_FALSE(document.contains("\\info")) << "no author or other metadata";
  EditCache cache;
  cache.Load(document);
  const QString text = cache.PlainText();
  EXPECT_TRUE(text.startsWith("Welcome to Scrapwell 4.0\r\nOverview\r\n")) << text.toStdString();

  bool blue_product = false, italic_red_clip = false, bold_browser = false;
  for (QTextBlock block = cache.document().begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      const QString piece = fragment.text();
      if (piece == "Scrapwell" && format.foreground().color() == QColor(0, 0, 255)) {
        blue_product = true;
      }
      if (piece.startsWith("clip") && format.fontItalic() &&
          format.foreground().color() == QColor(128, 0, 0)) {
        italic_red_clip = true;
      }
      if (piece == "web browser" && format.fontWeight() >= QFont::Bold) bold_browser = true;
    }
  }
  EXPECT_TRUE(blue_product);
  EXPECT_TRUE(italic_red_clip);
  EXPECT_TRUE(bold_browser);
}

TEST_F(CategoryStartupTest, RootAndTrashCannotBecomeTheDefault) {
  RunOnce([&](TfrmMain& window) {
    QStringList shown;
    window.set_message_box([&](const QString& text) { shown.append(text); });
    // Ids 0 and 1 are the root and the trash. Each is selected and the command is called directly,
    // past the disabled action, so two refusals are expected.
    for (qint64 id : {0, 1}) {
      window.etCategories->setCurrentItem(FindCategoryItem(window.etCategories, id));
      // The menu item is off for these nodes; the command itself refuses too.
      EXPECT_FALSE(ActionNamed(window, "SetasDefault1")->isEnabled());
      window.category_pane().SetasDefault1Click();
    }
    // Each attempt shows the same message, and neither the default setting nor the icons change.
    EXPECT_EQ(shown, QStringList(2, "Root or trash category cannot be default category."));
    EXPECT_EQ(window.store()->GetSetting("DefCat40"), "2");
    EXPECT_EQ(Shown(window.etCategories), "Scrapwell[15]{Scrapwell[2],Trash[3]}");

    window.store()->ExecSQL(
        "INSERT INTO CATEGORIES (ParentID, CatName, PurgeOpts) VALUES (0,'Work','N00000')");
    // In the next test, the same refresh does show an inserted row once DefCat40 has been cleared
    // first.
    window.Refresh1Click();  // the tree comes from its snapshot, so the row stays out of it
    EXPECT_EQ(Shown(window.etCategories), "Scrapwell[15]{Scrapwell[2],Trash[3]}");
  });
}

TEST_F(CategoryStartupTest, NewDefaultMovesTheOpenBookAndOutlivesARestart) {
  RunOnce([&](TfrmMain& window) {
    window.store()->ExecSQL(
        "INSERT INTO CATEGORIES (ParentID, CatName, PurgeOpts) VALUES (0,'Work','N00000')");
    window.store()->SetSetting("DefCat40", "");  // rebuilt at the next load
    window.Refresh1Click();
    // The inserted category gets id 3, which the test selects next; it shows the plain icon 0
    // until it becomes the default.
    EXPECT_EQ(Shown(window.etCategories), "Scrapwell[15]{Scrapwell[2],Work[0],Trash[3]}");
    window.etCategories->setCurrentItem(FindCategoryItem(window.etCategories, 3));
    ActionNamed(window, "SetasDefault1")->trigger();
    // Making it the default moves icon 2 to it and gives the old default icon 0.
    EXPECT_EQ(Shown(window.etCategories), "Scrapwell[15]{Scrapwell[0],Work[2],Trash[3]}");
  });
  // The new default is stored as "3", and the following run shows the same icons.
  EXPECT_EQ(StoredSetting("DefCat40"), "3");
  RunOnce([&](TfrmMain& window) {
    EXPECT_EQ(Shown(window.etCategories), "Scrapwell[15]{Scrapwell[0],Work[2],Trash[3]}");
  });
}

TEST_F(CategoryStartupTest, EmptyTrashIsOfferedWhenTheTrashHoldsClipsAndAsksFirst) {
  RunOnce();  // creates the store, the Trash (id 1) and the welcome clip
  {
    ClipStore store(DatabasePath());
    // Moving every clip to category 1 puts the welcome clip into the trash, so the next run must
    // start with both Empty Trash commands enabled.
    store.ExecSQL("UPDATE CLIPDATA SET CatID=1");
  }
  RunOnce([&](TfrmMain& window) {
    EXPECT_TRUE(ActionNamed(window, "EmptyTrash1")->isEnabled());
    EXPECT_TRUE(ActionNamed(window, "tbEmptyTrash")->isEnabled());
    QStringList asked;
    bool answer = false;
    // The stub records each question and returns the current value of answer, so the first trigger
    // is refused and the second accepted.
    window.set_question_box([&](const QString& question) {
      asked.append(question);
      return answer;
    });
    ActionNamed(window, "tbEmptyTrash")->trigger();
    EXPECT_EQ(Clips().size(), 1) << "No deleted the clips";
    answer = true;
    ActionNamed(window, "EmptyTrash1")->trigger();
    EXPECT_EQ(asked, QStringList(2,
                                 "Are you sure you want to permanently remove all items "
                                 "from the trash."));
    EXPECT_TRUE(Clips().isEmpty());
    // Once the trash is empty, both commands are turned off again.
    EXPECT_FALSE(ActionNamed(window, "EmptyTrash1")->isEnabled());
    EXPECT_FALSE(ActionNamed(window, "tbEmptyTrash")->isEnabled());
  });
}

TEST_F(CategoryStartupTest, PurgeRunsAtStart) {
  RunOnce();
  {
    ClipStore store(DatabasePath());
    // Sets purge options 'L00000' on the default category (id 2). The next start must run the
    // purge and remove the welcome clip.
    store.ExecSQL("UPDATE CATEGORIES SET PurgeOpts='L00000' WHERE ROWID=2");
  }
  RunOnce();
  EXPECT_TRUE(Clips().isEmpty());
}

}  // namespace
}  // namespace scrapwell
