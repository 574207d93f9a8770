/*
 * Turns fixed tables of Item rows into the main window's menu bar, its toolbar and two pop-up
 * menus. MakeAction turns each row into a QAction, applying its caption, shortcut, split hint,
 * enabled and check state and theme icon. Rows with no name, or whose name ends in "Separator1",
 * become separators instead. Menu-bar and toolbar actions are parented to the window, which lets
 * BuildCategoryPopup look menu actions up by object name, so BuildMainMenu must run before it. The
 * clip-list pop-up owns its own actions.
 */
#include "mainwindow/main_menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "mainwindow/theme_icon.h"

namespace scrapwell {
namespace {

// None marks a plain command; Off and On make the action checkable, starting unticked or ticked.
enum class Check { None, Off, On };

// One row of a menu, toolbar or pop-up table; the defaults let a row give only name and caption
// and still get an enabled plain command with no shortcut, hint or icon.
struct Item {
  // nullptr: a separator.
  const char* name = nullptr;
  const char* caption = "";
  // Text for QKeySequence, such as "Ctrl+Shift+F12"; the empty default sets no key.
  const char* shortcut = "";
  // Split by SetHint; in the menu table every hint either begins with the bar or is empty, so menu
  // items get a status tip and no tool tip.
  const char* hint = "";
  bool enabled = true;
  Check check = Check::None;
  // Name passed to ThemeIcon; nullptr leaves the action without an icon.
  const char* icon = nullptr;
  // 1: the item belongs to the submenu of the nearest item above at depth 0.
  int depth = 0;
};

// One menu-bar entry: name becomes the object name of both the QMenu and its menu action, and
// AddItems lays out items in order.
struct Menu {
  const char* name;
  const char* caption;
  QList<Item> items;
};

// Stands for false in a row's enabled field.
constexpr bool kDisabled = false;
// Value-initialised, so its null name makes IsSeparator treat it as a separator.
const Item kSeparator{};
// Copies the row one level down, into the submenu of the depth-0 action above; Sub(kSeparator)
// gives a separator inside that submenu, as under Find.
Item Sub(Item item) {
  item.depth = 1;
  return item;
}

// A function-local static, built on the first call and kept afterwards; the order of menus and
// rows here is their order on screen.
const QList<Menu>& MainMenuTable() {
  static const QList<Menu> menus = {
      {"File1",
       "&File",
       {
           {"mnuNew", "&New (Manual Entry)", "Ctrl+N", "|Creates a new manual entry", true,
            Check::None, "document-new"},
           kSeparator,
           {"Save1", "&Save", "", "|Save all changes to database", true, Check::None,
            "document-save"},
           {"SaveAs1", "Save &As ...", "", "|Save selected clip to file", kDisabled, Check::None,
            "document-save-as"},
           kSeparator,
           {"PageSetup1", "Page Set&up ...", "", "|Page Setup Options", true, Check::None,
            "document-page-setup"},
           {"PrintPreview1", "Print Pre&view ...", "", "|Preview Clip", true, Check::None,
            "document-print-preview"},
           {"Print1", "&Print ...", "Ctrl+P", "|Print current clip", kDisabled, Check::None,
            "document-print"},
           {"PrintSelectedClips1", "P&rint Selected Clips", "", "|Print all selected clips",
            kDisabled},
           kSeparator,
           {"MergeClips1", "&Merge Clips", "", "|Merge selected clips", kDisabled},
           Sub({"MergeToNewClip1", "To New &Clip"}),
           Sub({"MergeToFile1", "To &File"}),
           {"BackupDatabase1", "&Backup Database", "", "|Backup Database"},
           {"ExportCategoryList1", "&Export Category List", "", "|Export category details to file"},
           kSeparator,
           {"mnuSMTP", "Send Clip by Emai&l...", "", "|Send Clip by Email", kDisabled, Check::None,
            "mail-send"},
           kSeparator,
           {"mnuHide", "&Hide Scrapwell", "", "|Hide Scrapwell"},
           kSeparator,
           {"mnuExit", "E&xit", "", "|Exit Scrapwell", true, Check::None, "application-exit"},
       }},
      {"Edit1",
       "&Edit",
       {
           {"mnuUndo", "&Undo", "Ctrl+Z", "|Undo changes made in Clip Editor", true, Check::None,
            "edit-undo"},
           kSeparator,
           {"mnuCut", "Cu&t", "", "|Cut clip or selected text", kDisabled, Check::None, "edit-cut"},
           {"mnuCopy", "&Copy", "Ctrl+C", "|Copy clip or selected text", kDisabled, Check::None,
            "edit-copy"},
           {"mnuPaste", "&Paste", "Ctrl+V", "|Paste clipboard contents", true, Check::None,
            "edit-paste"},
           {"mnuDel", "&Delete", "Shift+Del", "|Delete selected clip", kDisabled, Check::None,
            "edit-delete"},
           {"SelectAll1", "Se&lect All", "Ctrl+A", "|Select all clips", true, Check::None,
            "edit-select-all"},
           kSeparator,
           {"mnuFind", "&Find", "", "|Search Options", true, Check::None, "edit-find"},
           Sub({"Find1", "&Search Clips...", "Ctrl+Alt+F"}),
           Sub({"mnuFindInClip", "Find Within Clip...", "Ctrl+F", "", kDisabled}),
           Sub(kSeparator),
           Sub({"mnuReplace", "Replace Within Clip...", "Ctrl+R", "", kDisabled}),
           kSeparator,
           {"mnuFont", "Clip F&ont...", "", "|Modify properties of clip font", true, Check::None,
            "font-select"},
       }},
      {"View1",
       "&View",
       {
           {"Refresh1", "&Refresh", "F5", "|Refresh category", true, Check::None, "view-refresh"},
           {"mnuHKs", "&HotKey Items Only", "", "|Show only clips with hotkeys", true, Check::Off},
           {"ToggleClipComments1", "&Toggle Clip/Comments", "Ctrl+T",
            "|Toggle clip/comments panes"},
           {"FullPaneView1", "&Full Pane View", "F11", "|Zoom to full view", true, Check::Off,
            "view-fullscreen"},
       }},
      {"Categories1",
       "&Categories",
       {
           {"SetasDefault1", "&Set as Default", "", "|Set current category to default"},
           {"Properties1", "Category &Properties", "", "|Category Properties"},
           kSeparator,
           {"mnuCategory", "New &Category", "Ctrl+Ins", "|Create a new category", true, Check::None,
            "folder-new"},
           {"RenameCategory1", "&Rename Category", "", "|Rename selected category"},
           {"DeleteCategory1", "&Delete Category", "Ctrl+Del", "|Delete selected category"},
       }},
      {"Tools1",
       "&Tools",
       {
           {"mnuProp", "&Item Properties", "", "|Display/Edit Clip properties", kDisabled,
            Check::None, "document-properties"},
           {"Filters1", "&Filters / Rules", "", "|Edit filters and rules", true, Check::None,
            "system-run"},
           {"EmptyTrash1", "&Empty Trash", "", "|Empty Trash folder", kDisabled, Check::None,
            "user-trash-full"},
           {"PackDatabase1", "&Pack Database"},
           kSeparator,
           {"mnuLaunchURL", "&Launch URL", "Ctrl+L", "|Choose browser in options", kDisabled,
            Check::None, "web-browser"},
           {"mnuViewHTML", "View as &HTML", "", "|View clip as HTML", kDisabled},
           kSeparator,
           {"ReformatClip1", "Reforma&t Clip", "", "|Reformat Text Clip", kDisabled, Check::None,
            "format-justify-fill"},
           {"mnuChangeCase", "Change Ca&se...", "", "|Convert selection or whole clip", kDisabled},
           Sub({"UpperCase1", "&Upper Case"}),
           Sub({"LowerCase1", "&Lower Case"}),
           Sub({"MixedCase1", "&Mixed Case"}),
           Sub({"ToggleCase1", "&Toggle Case"}),
           {"SpellcheckClip1", "&Spell Check Clip", "", "|Spell Check Clip", kDisabled, Check::None,
            "tools-check-spelling"},
           {"mnuProcessRules", "Filte&r Selected Clips", "", "|Process Category Transfer Filters",
            kDisabled},
           kSeparator,
           {"mnuCapOn", "Capture O&n", "", "|Switch clip capture on and off", true, Check::On},
           {"mnuRulesOn", "&Rules Enabled", "", "|Enable/Disable rules", true, Check::On},
           {"mnuFlashPaste", "&FlashPaste On", "", "|Allow copy to paste into active app", true,
            Check::Off},
           {"mnuAppend", "&Append Clips", "", "|Append new clips together", true, Check::Off},
           {"mnuURLOnSelect", "Launch &URL on Select", "", "|Launch URL when clip is selected",
            true, Check::Off},
           kSeparator,
           {"ScreenCapture1", "Capture Screen", "Shift+F12", "|Copies entire screen", true,
            Check::None, "camera-photo"},
           {"CaptureScreenArea2", "Capture Screen Area", "Ctrl+Shift+F12",
            "|Copy a part of the screen"},
           kSeparator,
           {"Options2", "&Options ...", "", "|Display Scrapwell options", true, Check::None,
            "preferences-system"},
       }},
      {"Help1",
       "&Help",
       {
           {"HelpContents1", "&Contents", "", "|Help Contents", true, Check::None, "help-contents"},
           // The maker's web pages (other software, update check) are left out: the
           // program makes no network calls of its own.
           kSeparator,
           {"ReconnecttoClipboardChain1", "&Reconnect to Clipboard Chain", "",
            "|Re-establish link in Clipboard Chain"},
           {"ReconnectSeparator1"},
           {"About1", "&About Scrapwell", "", "|Display About box", true, Check::None,
            "help-about"},
       }},
  };
  return menus;
}

// Separators that something else shows or hides carry a name; the rest do not.
bool IsSeparator(const Item& item) {
  // "ReconnectSeparator1" in the Help menu ends in "Separator1", so it becomes a separator that
  // keeps its object name.
  return item.name == nullptr || QByteArray(item.name).endsWith("Separator1");
}

// Splits at the first bar: the part before goes to the tool tip, the part after to the status tip.
// With "New Entry|Creates a new manual entry" the tool tip is "New Entry"; with "|Backup Database"
// the short part is empty, so no tool tip is set; with no bar, the whole text is used for both.
void SetHint(QAction* action, const QString& hint) {
  const qsizetype bar = hint.indexOf('|');
  const QString short_part = bar < 0 ? hint : hint.left(bar);
  const QString long_part = bar < 0 ? hint : hint.mid(bar + 1);
  if (!short_part.isEmpty()) action->setToolTip(short_part);
  // Set even when empty, as for the clip-list pop-up rows.
  action->setStatusTip(long_part);
}

// The action is parented to owner, which deletes it; its object name is the row name, which is how
// other code finds it later.
QAction* MakeAction(QObject* owner, const Item& item) {
  auto* action = new QAction(QString::fromUtf8(item.caption), owner);
  action->setObjectName(item.name);
  if (*item.shortcut) action->setShortcut(QKeySequence(item.shortcut));
  SetHint(action, item.hint);
  action->setEnabled(item.enabled);
  // Only Off and On rows are checkable, ticked for On: "Capture On" starts ticked, "FlashPaste On"
  // unticked.
  if (item.check != Check::None) {
    action->setCheckable(true);
    action->setChecked(item.check == Check::On);
  }
  if (item.icon) action->setIcon(ThemeIcon(item.icon));
  return action;
}

// Lays out one menu's rows in order, with submenu holding the submenu opened by the latest depth-0
// action. A depth-1 row relies on that submenu, so each run of depth-1 rows must directly follow a
// depth-0 row that is not a separator.
void AddItems(QMainWindow& window, QMenu* menu, const QList<Item>& items) {
  QMenu* submenu = nullptr;
  for (qsizetype i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    // Chosen before the separator check so that Sub(kSeparator) lands in the submenu.
    QMenu* target = item.depth == 1 ? submenu : menu;
    if (IsSeparator(item)) {
      QAction* separator = target->addSeparator();
      if (item.name) separator->setObjectName(item.name);
      continue;
    }
    // Parented to the window, not to the menu, so that window.findChild can reach it by name.
    QAction* action = MakeAction(&window, item);
    // A depth-0 action ends any submenu begun above it; separators at depth 0 do not reset it.
    if (item.depth == 0) {
      submenu = nullptr;
      // Example: "mnuChangeCase" is followed by "UpperCase1" at depth 1, so it gets a submenu
      // named "mnuChangeCaseMenu" titled "Change Ca&se...", which takes the four case rows;
      // "SpellcheckClip1" at depth 0 goes back into the Tools menu.
      if (i + 1 < items.size() && items[i + 1].depth == 1) {
        submenu = new QMenu(action->text(), menu);
        submenu->setObjectName(QString(item.name) + "Menu");
        // The submenu is parented to the top menu, and the action now opens it.
        action->setMenu(submenu);
      }
    }
    target->addAction(action);
  }
}

}  // namespace

void BuildMainMenu(QMainWindow& window) {
  for (const Menu& table : MainMenuTable()) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(table.caption));
    menu->setObjectName(table.name);
    // The menu and its menu-bar action both carry the table name.
    menu->menuAction()->setObjectName(table.name);
    AddItems(window, menu, table.items);
  }
}

// The buttons are separate QAction objects from the menu items for the same command ("tbNew"
// beside "mnuNew"), so their enabled states are changed one by one.
QToolBar* BuildMainToolBar(QMainWindow& window) {
  // Unlike the menu rows, each hint here has a short part, which becomes the button's tool tip.
  static const QList<Item> buttons = {
      {"tbNew", "New Entry", "", "New Entry|Creates a new manual entry", true, Check::None,
       "document-new"},
      {"tbSaveAs", "Save As", "", "Save As|Save selected clip to file", true, Check::None,
       "document-save-as"},
      {"tbPrint", "Print", "", "Print|Print current clip", true, Check::None, "document-print"},
      {"tbSMTP", "Email Clip", "", "Email Clip|Send Clip by Email", true, Check::None, "mail-send"},
      kSeparator,
      {"tbDelete", "Delete Clip", "", "Delete Clip|Delete selected clip", kDisabled, Check::None,
       "edit-delete"},
      {"tbCopy", "Copy", "", "Copy|Copy clip or selected text", true, Check::None, "edit-copy"},
      {"tbSearch", "Search", "", "Search|Search clips", true, Check::None, "edit-find"},
      {"tbFont", "Font", "", "Font|Modify properties of clip font", true, Check::None,
       "font-select"},
      kSeparator,
      {"tbCategory", "New Category", "", "New Category|Create a new category", true, Check::None,
       "folder-new"},
      {"tbProperties", "Clip Properties", "", "Clip Properties|Display/Edit Clip properties",
       kDisabled, Check::None, "document-properties"},
      {"tbFilters", "Filters and Rules", "", "Filters and Rules|Edit filters and rules", true,
       Check::None, "system-run"},
      {"tbEmptyTrash", "Empty Trash", "", "Empty Trash|Empty Trash folder", kDisabled, Check::None,
       "user-trash-full"},
      kSeparator,
      {"tbLaunch", "Launch URL", "", "Launch URL|Choose browser in options", true, Check::None,
       "web-browser"},
      {"tbReformat", "Reformat Clip", "", "Reformat Clip|Reformat Text Clip", true, Check::None,
       "format-justify-fill"},
      {"tbSpellCheck", "Spell Check", "", "Spell Check|Spell Check Clip", true, Check::None,
       "tools-check-spelling"},
      kSeparator,
      {"tbHelp", "Help", "", "Help|Show Help Contents", true, Check::None, "help-contents"},
  };
  auto* toolbar = new QToolBar("Main toolbar", &window);
  toolbar->setObjectName("ToolBar1");
  toolbar->setMovable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Captions are not drawn in icon-only style; the tool tips carry the names.
  toolbar->setIconSize(QSize(16, 16));
  for (const Item& item : buttons) {
    if (IsSeparator(item)) {
      toolbar->addSeparator();
    } else {
      toolbar->addAction(MakeAction(&window, item));
    }
  }
  window.addToolBar(Qt::TopToolBarArea, toolbar);
  return toolbar;
}

// Reuses the Categories menu's own actions by looking each name up on the window, so BuildMainMenu
// must have run first; an empty name stands for a separator.
QMenu* BuildCategoryPopup(QMainWindow& window) {
  auto* popup = new QMenu(&window);
  popup->setObjectName("CatPop");
  for (const char* name :
       {"SetasDefault1", "Properties1", "", "mnuCategory", "RenameCategory1", "DeleteCategory1"}) {
    if (*name == '\0') {
      popup->addSeparator();
    } else {
      // findChild searches the window's descendants recursively and returns the first action with
      // that object name.
      popup->addAction(window.findChild<QAction*>(name));
    }
  }
  return popup;
}

// Builds the clip list's context menu from its own table, with new actions apart from the File and
// Edit menu items.
QMenu* BuildClipListPopup(QMainWindow& window) {
  // The hints are all empty, so these actions get no tool tip and an empty status tip.
  static const QList<Item> items = {
      {"popCopyClip", "&Copy Clip", "Ctrl+C", "", true, Check::None, "edit-copy"},
      {"popDeleteClip", "&Delete Clip", "Shift+Del", "", true, Check::None, "edit-delete"},
      {"popItemProperties", "&Item Properties", "", "", true, Check::None, "document-properties"},
      kSeparator,
      {"popPrint", "Print", "", "", true, Check::None, "document-print"},
      {"popSaveAs", "Save As", "", "", true, Check::None, "document-save-as"},
      {"popMergeToClip", "&Merge to Clip"},
      {"popMergeToFile", "Merge to &File"},
      {"popEmail", "Send Clip by &Email", "", "", true, Check::None, "mail-send"},
      kSeparator,
      {"popSelectAll", "Se&lect All", "", "", true, Check::None, "edit-select-all"},
  };
  auto* popup = new QMenu(&window);
  popup->setObjectName("DetPop");
  for (const Item& item : items) {
    if (IsSeparator(item)) {
      popup->addSeparator();
      continue;
    }
    // Owned by the pop-up, so they are deleted with it.
    QAction* action = MakeAction(popup, item);
    // The shortcuts are shown as a reminder; the window's own menu items with
    // the same keys are the ones that run while the pop-up is closed.
    action->setShortcutContext(Qt::WidgetShortcut);
    popup->addAction(action);
  }
  return popup;
}

}  // namespace scrapwell
