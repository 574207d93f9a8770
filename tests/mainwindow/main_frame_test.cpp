/*
 * These checks compare a freshly built TfrmMain's fixed layout with its expected form: the menu
 * bar, toolbar, pop-up menus, panes and status panels, plus two delete shortcuts and the help
 * command. The expected main menu is a flat table of Row values built with Item, Sep and Check.
 * Collect walks the real menus depth first into the same shape, so the two lists compare row by
 * row and a mismatch prints its index. Another check gathers every leaf action from the toolbar,
 * menus and pop-ups and asks the window's command set whether each one has a handler.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <optional>

#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list_view.h"
#include "support/actions.h"

namespace scrapwell {
namespace {

// One row per menu entry, as the user sees it: the menu path, the control's
// name, caption, shortcut, long hint, enabled, checkable, checked. "-" is a
// separator.
struct Row {
  // The path is the top caption joined with submenu captions by '/', with ampersands kept, for
  // example "&File/&Merge Clips".
  QString path;
  QString name;
  QString caption;
  QString shortcut;
  QString hint;
  bool enabled;
  bool checkable;
  bool checked;

  // The defaulted equality compares all eight fields, so a change in any caption, hint or state
  // fails the row.
  bool operator==(const Row&) const = default;
};

// This printer lets gtest show both rows when EXPECT_EQ on Row values fails.
std::ostream& operator<<(std::ostream& out, const Row& r) {
  return out << qPrintable(r.path) << " | " << qPrintable(r.name) << " | " << qPrintable(r.caption)
             << " | " << qPrintable(r.shortcut) << " | " << qPrintable(r.hint) << " | "
             << (r.enabled ? "enabled" : "disabled") << (r.checkable ? " checkable" : "")
             << (r.checked ? " checked" : "");
}

// E and D keep the enabled column of the table short and aligned.
const bool E = true, D = false;
Row Item(QString path, QString name, QString caption, QString shortcut, QString hint,
         bool enabled = E, bool checkable = false, bool checked = false) {
  return {path, name, caption, shortcut, hint, enabled, checkable, checked};
}
// A separator has no name, the caption "-", and counts as enabled, which is the same shape Collect
// gives every separator.
Row Sep(QString path) { return {path, "", "-", "", "", true, false, false}; }
// A check item has no shortcut, is enabled and checkable, and has the given check state.
Row Check(QString path, QString name, QString caption, QString hint, bool checked) {
  return Item(path, name, caption, "", hint, E, true, checked);
}

// The table is built once, on first call. Its order is the menu bar's order, and each submenu's
// items come right after the entry that opens them, as Collect produces them. Submenu items have
// empty hints.
const QList<Row>& ExpectedMainMenu() {
  static const QList<Row> rows = {
      Item("&File", "mnuNew", "&New (Manual Entry)", "Ctrl+N", "Creates a new manual entry"),
      Sep("&File"),
      Item("&File", "Save1", "&Save", "", "Save all changes to database"),
      Item("&File", "SaveAs1", "Save &As ...", "", "Save selected clip to file", D),
      Sep("&File"),
      Item("&File", "PageSetup1", "Page Set&up ...", "", "Page Setup Options"),
      Item("&File", "PrintPreview1", "Print Pre&view ...", "", "Preview Clip"),
      Item("&File", "Print1", "&Print ...", "Ctrl+P", "Print current clip", D),
      Item("&File", "PrintSelectedClips1", "P&rint Selected Clips", "", "Print all selected clips",
           D),
      Sep("&File"),
      Item("&File", "MergeClips1", "&Merge Clips", "", "Merge selected clips", D),
      Item("&File/&Merge Clips", "MergeToNewClip1", "To New &Clip", "", ""),
      Item("&File/&Merge Clips", "MergeToFile1", "To &File", "", ""),
      Item("&File", "BackupDatabase1", "&Backup Database", "", "Backup Database"),
      Item("&File", "ExportCategoryList1", "&Export Category List", "",
           "Export category details to file"),
      Sep("&File"),
      Item("&File", "mnuSMTP", "Send Clip by Emai&l...", "", "Send Clip by Email", D),
      Sep("&File"),
      Item("&File", "mnuHide", "&Hide Scrapwell", "", "Hide Scrapwell"),
      Sep("&File"),
      Item("&File", "mnuExit", "E&xit", "", "Exit Scrapwell"),

      Item("&Edit", "mnuUndo", "&Undo", "Ctrl+Z", "Undo changes made in Clip Editor"),
      Sep("&Edit"),
      Item("&Edit", "mnuCut", "Cu&t", "", "Cut clip or selected text", D),
      Item("&Edit", "mnuCopy", "&Copy", "Ctrl+C", "Copy clip or selected text", D),
      Item("&Edit", "mnuPaste", "&Paste", "Ctrl+V", "Paste clipboard contents"),
      Item("&Edit", "mnuDel", "&Delete", "Shift+Del", "Delete selected clip", D),
      Item("&Edit", "SelectAll1", "Se&lect All", "Ctrl+A", "Select all clips"),
      Sep("&Edit"),
      Item("&Edit", "mnuFind", "&Find", "", "Search Options"),
      Item("&Edit/&Find", "Find1", "&Search Clips...", "Ctrl+Alt+F", ""),
      Item("&Edit/&Find", "mnuFindInClip", "Find Within Clip...", "Ctrl+F", "", D),
      Sep("&Edit/&Find"),
      Item("&Edit/&Find", "mnuReplace", "Replace Within Clip...", "Ctrl+R", "", D),
      Sep("&Edit"),
      Item("&Edit", "mnuFont", "Clip F&ont...", "", "Modify properties of clip font"),

      Item("&View", "Refresh1", "&Refresh", "F5", "Refresh category"),
      Check("&View", "mnuHKs", "&HotKey Items Only", "Show only clips with hotkeys", false),
      Item("&View", "ToggleClipComments1", "&Toggle Clip/Comments", "Ctrl+T",
           "Toggle clip/comments panes"),
      Item("&View", "FullPaneView1", "&Full Pane View", "F11", "Zoom to full view", E, true),

      Check("&Categories", "SetasDefault1", "&Set as Default", "Set current category to default",
            false),
      Item("&Categories", "Properties1", "Category &Properties", "", "Category Properties"),
      Sep("&Categories"),
      Item("&Categories", "mnuCategory", "New &Category", "Ctrl+Ins", "Create a new category"),
      Item("&Categories", "RenameCategory1", "&Rename Category", "", "Rename selected category"),
      Item("&Categories", "DeleteCategory1", "&Delete Category", "Ctrl+Del",
           "Delete selected category"),

      Item("&Tools", "mnuProp", "&Item Properties", "", "Display/Edit Clip properties", D),
      Item("&Tools", "Filters1", "&Filters / Rules", "", "Edit filters and rules"),
      Item("&Tools", "EmptyTrash1", "&Empty Trash", "", "Empty Trash folder", D),
      Item("&Tools", "PackDatabase1", "&Pack Database", "", ""),
      Sep("&Tools"),
      Item("&Tools", "mnuLaunchURL", "&Launch URL", "Ctrl+L", "Choose browser in options", D),
      Item("&Tools", "mnuViewHTML", "View as &HTML", "", "View clip as HTML", D),
      Sep("&Tools"),
      Item("&Tools", "ReformatClip1", "Reforma&t Clip", "", "Reformat Text Clip", D),
      Item("&Tools", "mnuChangeCase", "Change Ca&se...", "", "Convert selection or whole clip", D),
      Item("&Tools/Change Ca&se...", "UpperCase1", "&Upper Case", "", ""),
      Item("&Tools/Change Ca&se...", "LowerCase1", "&Lower Case", "", ""),
      Item("&Tools/Change Ca&se...", "MixedCase1", "&Mixed Case", "", ""),
      Item("&Tools/Change Ca&se...", "ToggleCase1", "&Toggle Case", "", ""),
      Item("&Tools", "SpellcheckClip1", "&Spell Check Clip", "", "Spell Check Clip", D),
      Item("&Tools", "mnuProcessRules", "Filte&r Selected Clips", "",
           "Process Category Transfer Filters", D),
      Sep("&Tools"),
      Check("&Tools", "mnuCapOn", "Capture O&n", "Switch clip capture on and off", true),
      Check("&Tools", "mnuRulesOn", "&Rules Enabled", "Enable/Disable rules", true),
      Check("&Tools", "mnuFlashPaste", "&FlashPaste On", "Allow copy to paste into active app",
            false),
      Check("&Tools", "mnuAppend", "&Append Clips", "Append new clips together", false),
      Check("&Tools", "mnuURLOnSelect", "Launch &URL on Select", "Launch URL when clip is selected",
            false),
      Sep("&Tools"),
      Item("&Tools", "ScreenCapture1", "Capture Screen", "Shift+F12", "Copies entire screen"),
      Item("&Tools", "CaptureScreenArea2", "Capture Screen Area", "Ctrl+Shift+F12",
           "Copy a part of the screen"),
      Sep("&Tools"),
      Item("&Tools", "Options2", "&Options ...", "", "Display Scrapwell options"),

      Item("&Help", "HelpContents1", "&Contents", "", "Help Contents"),
      Sep("&Help"),
      Item("&Help", "ReconnecttoClipboardChain1", "&Reconnect to Clipboard Chain", "",
           "Re-establish link in Clipboard Chain"),
      Sep("&Help"),
      Item("&Help", "About1", "&About Scrapwell", "", "Display About box"),
  };
  return rows;
}

// Collect visits menus in pre-order: each action is appended before its submenu is walked. A
// separator becomes Sep(path) whatever its real state. Shortcuts are written as PortableText so
// that, for example, "Ctrl+Ins" does not depend on the locale.
void Collect(const QString& path, const QMenu* menu, QList<Row>& rows) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      rows.append(Sep(path));
      continue;
    }
    rows.append({path, action->objectName(), action->text(),
                 action->shortcut().toString(QKeySequence::PortableText), action->statusTip(),
                 action->isEnabled(), action->isCheckable(), action->isChecked()});
    if (action->menu()) Collect(path + "/" + action->text(), action->menu(), rows);
  }
}

// Members are built in declaration order, so session_ exists before window_ is built from it and
// is destroyed after window_.
class MainFrameTest : public testing::Test {
 protected:
  ClipSession session_;
  TfrmMain window_{session_};
};

TEST_F(MainFrameTest, MainMenuHasEveryItemWithItsCaptionShortcutHintAndState) {
  QList<Row> rows;
  for (QAction* top : window_.menuBar()->actions()) Collect(top->text(), top->menu(), rows);
  // The sizes are asserted first so the loop can index both lists. The index is streamed with each
  // mismatch.
  ASSERT_EQ(rows.size(), ExpectedMainMenu().size());
  for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], ExpectedMainMenu()[i]) << i;
}

TEST_F(MainFrameTest, ToolbarButtonsHaveTheirHintsIconsAndStates) {
  // A Button with an empty name stands for a separator, and only isSeparator is checked for it.
  struct Button {
    QString name;
    QString tool_tip;
    QString status_tip;
    bool enabled;
  };
  const QList<Button> expected = {
      {"tbNew", "New Entry", "Creates a new manual entry", E},
      {"tbSaveAs", "Save As", "Save selected clip to file", E},
      {"tbPrint", "Print", "Print current clip", E},
      {"tbSMTP", "Email Clip", "Send Clip by Email", E},
      {"", "", "", E},
      {"tbDelete", "Delete Clip", "Delete selected clip", D},
      {"tbCopy", "Copy", "Copy clip or selected text", E},
      {"tbSearch", "Search", "Search clips", E},
      {"tbFont", "Font", "Modify properties of clip font", E},
      {"", "", "", E},
      {"tbCategory", "New Category", "Create a new category", E},
      {"tbProperties", "Clip Properties", "Display/Edit Clip properties", D},
      {"tbFilters", "Filters and Rules", "Edit filters and rules", E},
      {"tbEmptyTrash", "Empty Trash", "Empty Trash folder", D},
      {"", "", "", E},
      {"tbLaunch", "Launch URL", "Choose browser in options", E},
      {"tbReformat", "Reformat Clip", "Reformat Text Clip", E},
      {"tbSpellCheck", "Spell Check", "Spell Check Clip", E},
      {"", "", "", E},
      {"tbHelp", "Help", "Show Help Contents", E},
  };
  const QList<QAction*> actions = window_.ToolBar1->actions();
  // Here too the sizes are asserted first so the indexed loop stays in range.
  ASSERT_EQ(actions.size(), expected.size());
  for (qsizetype i = 0; i < actions.size(); ++i) {
    // The trace names the button in any failure below. For separators the trace is empty.
    SCOPED_TRACE(expected[i].name.toStdString());
    if (expected[i].name.isEmpty()) {
      EXPECT_TRUE(actions[i]->isSeparator());
      continue;
    }
    EXPECT_EQ(actions[i]->objectName(), expected[i].name);
    EXPECT_EQ(actions[i]->toolTip(), expected[i].tool_tip);
    EXPECT_EQ(actions[i]->statusTip(), expected[i].status_tip);
    EXPECT_EQ(actions[i]->isEnabled(), expected[i].enabled);
    // Every button must carry an icon.
    EXPECT_FALSE(actions[i]->icon().isNull());
  }
}

TEST_F(MainFrameTest, PopupMenusListTheirItemsInOrder) {
  // Each caption is "-" for a separator, otherwise the text followed by the shortcut in
  // parentheses. QKeySequence::toString defaults to PortableText.
  const auto captions = [](const QMenu* menu) {
    QStringList list;
    for (QAction* action : menu->actions()) {
      QString caption = action->isSeparator() ? "-" : action->text();
      if (!action->shortcut().isEmpty()) caption += " (" + action->shortcut().toString() + ")";
      list << caption;
    }
    return list;
  };
  EXPECT_EQ(captions(window_.CatPop),
            QStringList({"&Set as Default", "Category &Properties", "-", "New &Category (Ctrl+Ins)",
                         "&Rename Category", "&Delete Category (Ctrl+Del)"}));
  EXPECT_EQ(captions(window_.DetPop),
            QStringList({"&Copy Clip (Ctrl+C)", "&Delete Clip (Shift+Del)", "&Item Properties", "-",
                         "Print", "Save As", "&Merge to Clip", "Merge to &File",
                         "Send Clip by &Email", "-", "Se&lect All"}));
  // The tree's pop-up runs the very commands of the Categories menu.
  EXPECT_EQ(window_.CatPop->actions().last(), ActionNamed(window_, "DeleteCategory1"));
}

// A menu item or a button that runs nothing looks like a command to the
// user and does nothing: every item of the menus, the toolbar and the
// pop-ups has a handler (an item that only opens its submenu, and a switch
// whose check mark is all it keeps, aside).
TEST_F(MainFrameTest, EveryMenuItemAndButtonRunsItsCommand) {
  // The list starts with the toolbar's actions. add_menu keeps only leaf actions, because an entry
  // that opens a submenu is replaced by that submenu's items. The recursive lambda needs
  // std::function to call itself.
  QList<QAction*> placed = window_.ToolBar1->actions();
  std::function<void(const QMenu*)> add_menu = [&](const QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->menu()) {
        add_menu(action->menu());
      } else {
        placed.append(action);
      }
    }
  };
  for (QAction* top : window_.menuBar()->actions()) add_menu(top->menu());
  // The viewer pop-up and pop1 are included as well as the two list pop-ups.
  for (const QMenu* popup : {window_.CatPop, window_.DetPop, window_.ViewerPop, window_.pop1}) {
    add_menu(popup);
  }
  QStringList without_handler;
  for (const QAction* action : placed) {
    // "Launch URL on Select" keeps only its mark, which a row click reads.
    if (action->isSeparator() || action->objectName() == "mnuURLOnSelect") continue;
    // Every placed action must map to a command id, and the first one that does not stops the
    // check with its name.
    const std::optional<Command> id = window_.commands().IdOf(action);
    ASSERT_TRUE(id) << action->objectName().toStdString() << " is no command";
    if (!window_.commands().HasHandler(*id)) without_handler.append(action->objectName());
  }
  // One action can sit in several places, such as DeleteCategory1 in the Categories menu and in
  // CatPop, so names are deduplicated before they are reported.
  without_handler.removeDuplicates();
  EXPECT_TRUE(without_handler.isEmpty()) << without_handler.join(", ").toStdString();
}

TEST_F(MainFrameTest, PanesAreInPlaceWithTheirNames) {
  EXPECT_EQ(window_.windowTitle(), "Scrapwell");
  // Splitter1 holds the category tree and then Panel1. HSplit holds the clip list and then the tab
  // control.
  EXPECT_EQ(window_.Splitter1->widget(0), window_.etCategories);
  EXPECT_EQ(window_.Splitter1->widget(1), window_.Panel1);
  EXPECT_EQ(window_.HSplit->widget(0), window_.lstDetails);
  EXPECT_EQ(window_.HSplit->widget(1), window_.tc1);
  EXPECT_EQ(window_.HSplit->handleWidth(), 3);
  ASSERT_EQ(window_.tc1->count(), 2);
  EXPECT_EQ(window_.tc1->tabText(0), "Clip");
  EXPECT_EQ(window_.tc1->tabText(1), "Comments");
  EXPECT_EQ(window_.StatusPanelText(0), "Press F1 for Help");
  // The timer is set to 500 ms but is not running after construction.
  EXPECT_EQ(window_.Timer1->interval(), 500);
  EXPECT_FALSE(window_.Timer1->isActive());
}

TEST_F(MainFrameTest, LongPartOfTheHintGoesToTheFirstStatusPanel) {
  // The window receives the same event a hover over the button sends. The status tip goes to panel
  // 0, and an empty tip brings back "Press F1 for Help".
  QStatusTipEvent over_item(ActionNamed(window_, "tbDelete")->statusTip());
  QApplication::sendEvent(&window_, &over_item);
  EXPECT_EQ(window_.StatusPanelText(0), "Delete selected clip");
  QStatusTipEvent over_nothing("");
  QApplication::sendEvent(&window_, &over_nothing);
  EXPECT_EQ(window_.StatusPanelText(0), "Press F1 for Help");
}

// Shift+Del and Ctrl+Del are separate window shortcuts: in the clip list the
// first deletes clips, in the category tree the second deletes the category.
TEST_F(MainFrameTest, DeleteKeysReachDifferentCommands) {
  // mnuDel starts disabled according to the menu table, and a disabled action would ignore its
  // shortcut.
  ActionNamed(window_, "mnuDel")->setEnabled(true);  // as when a clip is selected
  QSignalSpy clip_delete(ActionNamed(window_, "mnuDel"), &QAction::triggered);
  QSignalSpy category_delete(ActionNamed(window_, "DeleteCategory1"), &QAction::triggered);
  // Window shortcuts fire only in a shown, active window, so the window is shown and the check
  // waits until it is active.
  window_.show();
  QApplication::setActiveWindow(&window_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));

  window_.lstDetails->setFocus();
  // With the focus in the clip list, Shift+Del triggers only the clip delete.
  QTest::keyClick(window_.lstDetails, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(clip_delete.count(), 1);
  EXPECT_EQ(category_delete.count(), 0);

  window_.etCategories->setFocus();
  // With the focus in the tree, Ctrl+Del triggers only the category delete, and the clip count
  // stays at 1.
  QTest::keyClick(window_.etCategories, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(clip_delete.count(), 1);
  EXPECT_EQ(category_delete.count(), 1);
}

TEST_F(MainFrameTest, HelpOpensTheHelpFileOrSaysItIsMissing) {
  QList<QUrl> opened;
  // The opener records each URL instead of opening it and reports success.
  window_.set_url_opener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  ActionNamed(window_, "HelpContents1")->trigger();
  // The opener is never called, and panel 0 says the help file was not found. So the command looks
  // for the file before it asks for it to be opened.
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(window_.StatusPanelText(0).startsWith("Help file not found"));
}

}  // namespace
}  // namespace scrapwell
