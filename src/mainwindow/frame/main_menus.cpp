/*
 * Turns fixed layout tables of command ids into the main window's menu bar, its toolbar and four
 * pop-up menus. It places the shared QAction objects of a CommandSet and makes no new actions.
 * Each table is a list of Entry values. AddEntries walks it once and puts each action either into
 * the menu or into a submenu hung on the nearest top-level command before it. BuildMainMenu also
 * stores each drop-down in its MainMenus field through the table's pointer-to-member. The same
 * action can sit in several menus, so a command placed twice shows one state and runs one handler.
 */
#include "mainwindow/frame/main_menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <optional>

#include "mainwindow/common/command_set.h"

namespace scrapwell {
namespace {

using C = Command;

// One place in a menu: a command, a separator (no command), or a command of
// the submenu of the nearest command above at the top level.
struct Entry {
  // Empty for a separator; with in_submenu set, an empty command gives a separator inside the
  // submenu, as in the Edit table's find group.
  std::optional<Command> command;
  // True puts the entry in the submenu of the last top-level command, so such a command must come
  // before it in the same list.
  bool in_submenu = false;
};
// Default Entry: no command and not in a submenu, so a separator in the top-level menu.
const Entry kSep{};
Entry Sub(Command id) { return {id, true}; }

// One drop-down of the menu bar: the MainMenus field that receives it, its object name, its shown
// caption and its entries in order.
struct Menu {
  QMenu* MainMenus::*place;
  const char* name;
  const char* caption;
  QList<Entry> entries;
};

// Built on the first call and kept in a function-local static; the order of the list is the order
// of the menus on the menu bar.
const QList<Menu>& MainMenuLayout() {
  static const QList<Menu> menus = {
      {&MainMenus::file,
       "File1",
       "&File",
       {{C::mnuNew},
        kSep,
        {C::Save1},
        {C::SaveAs1},
        kSep,
        {C::PageSetup1},
        {C::PrintPreview1},
        {C::Print1},
        {C::PrintSelectedClips1},
        kSep,
        {C::MergeClips1},
        Sub(C::MergeToNewClip1),
        Sub(C::MergeToFile1),
        {C::BackupDatabase1},
        {C::ExportCategoryList1},
        kSep,
        {C::mnuSMTP},
        kSep,
        {C::mnuHide},
        kSep,
        {C::mnuExit}}},
      {&MainMenus::edit,
       "Edit1",
       "&Edit",
       {{C::mnuUndo},
        kSep,
        {C::mnuCut},
        {C::mnuCopy},
        {C::mnuPaste},
        {C::mnuDel},
        {C::SelectAll1},
        kSep,
        {C::mnuFind},
        Sub(C::Find1),
        Sub(C::mnuFindInClip),
        {std::nullopt, true},
        Sub(C::mnuReplace),
        kSep,
        {C::mnuFont}}},
      {&MainMenus::view,
       "View1",
       "&View",
       {{C::Refresh1}, {C::mnuHKs}, {C::ToggleClipComments1}, {C::FullPaneView1}}},
      {&MainMenus::categories,
       "Categories1",
       "&Categories",
       {{C::SetasDefault1},
        {C::Properties1},
        kSep,
        {C::mnuCategory},
        {C::RenameCategory1},
        {C::DeleteCategory1}}},
      {&MainMenus::tools,
       "Tools1",
       "&Tools",
       {{C::mnuProp},
        {C::Filters1},
        {C::EmptyTrash1},
        {C::PackDatabase1},
        kSep,
        {C::mnuLaunchURL},
        {C::mnuViewHTML},
        kSep,
        {C::ReformatClip1},
        {C::mnuChangeCase},
        Sub(C::UpperCase1),
        Sub(C::LowerCase1),
        Sub(C::MixedCase1),
        Sub(C::ToggleCase1),
        {C::SpellcheckClip1},
        {C::mnuProcessRules},
        kSep,
        {C::mnuCapOn},
        {C::mnuRulesOn},
        {C::mnuFlashPaste},
        {C::mnuAppend},
        {C::mnuURLOnSelect},
        kSep,
        {C::ScreenCapture1},
        {C::CaptureScreenArea2},
        kSep,
        {C::Options2}}},
      {&MainMenus::help,
       "Help1",
       "&Help",
       // The maker's web pages (other software, update check) are left out:
       // the program makes no network calls of its own.
       {{C::HelpContents1},
        kSep,
        {C::ReconnecttoClipboardChain1},
        {C::ReconnectSeparator1},
        {C::About1}}},
  };
  return menus;
}

// Fills `menu`; a command followed by submenu entries gets a submenu named
// after it ("mnuFindMenu").
void AddEntries(QMenu* menu, const QList<Entry>& entries, const CommandSet& commands) {
  // The menu that in_submenu entries go into; it survives separators and is replaced or cleared
  // only at the next top-level command.
  QMenu* submenu = nullptr;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    QMenu* target = entry.in_submenu ? submenu : menu;
    if (!entry.command) {
      target->addSeparator();
      continue;
    }
    // The menu holds the CommandSet's own action, so its text, check state and enabled state are
    // the same in every other menu or toolbar it sits in.
    QAction* action = &commands[*entry.command];
    if (!entry.in_submenu) {
      submenu = nullptr;
      // Looks one entry ahead: in the Tools table mnuChangeCase is followed by Sub(C::UpperCase1),
      // so a submenu named mnuChangeCaseMenu is made and the four case commands after it go into
      // it.
      if (i + 1 < entries.size() && entries[i + 1].in_submenu) {
        // Parented to the menu it opens from, so it is deleted with that menu; its title is the
        // action's text at the moment it is built.
        submenu = new QMenu(action->text(), menu);
        submenu->setObjectName(QString(CommandName(*entry.command)) + "Menu");
        // With a menu set on it, the action opens the submenu instead of only triggering.
        action->setMenu(submenu);
      }
    }
    // Also runs for the command that opens a submenu, so that command shows in the top-level menu
    // as the submenu's entry.
    target->addAction(action);
  }
}

QMenu* BuildPopup(QMainWindow& window, const char* name, const QList<Entry>& entries,
                  const CommandSet& commands) {
  // Parented to the window, which owns it; it is only built here, and showing it is up to the
  // caller.
  auto* popup = new QMenu(&window);
  popup->setObjectName(name);
  AddEntries(popup, entries, commands);
  return popup;
}

}  // namespace

MainMenus BuildMainMenu(QMainWindow& window, const CommandSet& commands) {
  MainMenus menus;
  for (const Menu& layout : MainMenuLayout()) {
    // addMenu creates the QMenu owned by the menu bar; the & in the caption marks the mnemonic
    // letter.
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(layout.caption));
    menu->setObjectName(layout.name);
    // The bar's action for the menu gets the same name, so a lookup by name finds the action as
    // well as the menu.
    menu->menuAction()->setObjectName(layout.name);
    AddEntries(menu, layout.entries, commands);
    // Stores the menu in the field the table names, for example &MainMenus::edit for the Edit
    // table.
    menus.*layout.place = menu;
  }
  return menus;
}

QToolBar* BuildMainToolBar(QMainWindow& window, const CommandSet& commands) {
  // Only commands and top-level separators; in_submenu is never read for the toolbar.
  static const QList<Entry> buttons = {
      {C::tbNew},
      {C::tbSaveAs},
      {C::tbPrint},
      {C::tbSMTP},
      kSep,
      {C::tbDelete},
      {C::tbCopy},
      {C::tbSearch},
      {C::tbFont},
      kSep,
      {C::tbCategory},
      {C::tbProperties},
      {C::tbFilters},
      {C::tbEmptyTrash},
      kSep,
      {C::tbLaunch},
      {C::tbReformat},
      {C::tbSpellCheck},
      kSep,
      {C::tbHelp},
  };
  auto* toolbar = new QToolBar("Main toolbar", &window);
  toolbar->setObjectName("ToolBar1");
  // Fixed at the top of the window and showing 16 by 16 icons with no text.
  toolbar->setMovable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolbar->setIconSize(QSize(16, 16));
  for (const Entry& button : buttons) {
    if (button.command) {
      toolbar->addAction(&commands[*button.command]);
    } else {
      toolbar->addSeparator();
    }
  }
  window.addToolBar(Qt::TopToolBarArea, toolbar);
  return toolbar;
}

QMenu* BuildCategoryPopup(QMainWindow& window, const CommandSet& commands) {
  // Same entries as the Categories table, built as a separate QMenu that holds the same actions.
  return BuildPopup(window, "CatPop",
                    {{C::SetasDefault1},
                     {C::Properties1},
                     kSep,
                     {C::mnuCategory},
                     {C::RenameCategory1},
                     {C::DeleteCategory1}},
                    commands);
}

QMenu* BuildTrayPopup(QMainWindow& window, const CommandSet& commands) {
  return BuildPopup(window, "pop1",
                    {{C::ShowScrapwell1},
                     {C::popCapOn},
                     {C::popFlashPaste},
                     {C::Options1},
                     {C::mnuDefCat},
                     kSep,
                     {C::CaptureScreen1},
                     {C::CaptureScreenArea1},
                     kSep,
                     {C::ExitScrapwell1},
                     kSep,
                     {C::MoveClip1},
                     {C::RecentClips1}},
                    commands);
}

QMenu* BuildClipListPopup(QMainWindow& window, const CommandSet& commands) {
  return BuildPopup(window, "DetPop",
                    {{C::popCopyClip},
                     {C::popDeleteClip},
                     {C::popItemProperties},
                     kSep,
                     {C::popPrint},
                     {C::popSaveAs},
                     {C::popMergeToClip},
                     {C::popMergeToFile},
                     {C::popEmail},
                     kSep,
                     {C::popSelectAll}},
                    commands);
}

QMenu* BuildViewerPopup(QMainWindow& window, const CommandSet& commands) {
  // popChangeCase gets a submenu of its own case commands (UpperCase2 and the rest), distinct from
  // the Tools menu's UpperCase1 set.
  return BuildPopup(window, "ViewerPop",
                    {{C::popCopy},
                     {C::popPaste},
                     {C::Undo1},
                     kSep,
                     {C::Format1},
                     {C::popChangeCase},
                     Sub(C::UpperCase2),
                     Sub(C::LowerCase2),
                     Sub(C::MixedCase2),
                     Sub(C::ToggleCase2),
                     {C::mnuWordWrap},
                     kSep,
                     {C::popViewerSaveAs},
                     {C::popViewHTML}},
                    commands);
}

}  // namespace scrapwell
