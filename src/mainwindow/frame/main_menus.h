#pragma once

class QMainWindow;
class QMenu;
class QToolBar;

namespace scrapwell {

class CommandSet;

// The main menu's drop-down menus, for the parts that follow them.
struct MainMenus {
  QMenu* file = nullptr;
  QMenu* edit = nullptr;
  QMenu* view = nullptr;
  QMenu* categories = nullptr;
  QMenu* tools = nullptr;
  QMenu* help = nullptr;
};

// Places the commands of `commands` into the main menu, the main toolbar and
// the panes' pop-up menus, each from one layout table.
MainMenus BuildMainMenu(QMainWindow& window, const CommandSet& commands);
QToolBar* BuildMainToolBar(QMainWindow& window, const CommandSet& commands);
// The category tree's pop-up shares the Categories menu's commands, so the
// two always run the same command and show the same state.
QMenu* BuildCategoryPopup(QMainWindow& window, const CommandSet& commands);
QMenu* BuildClipListPopup(QMainWindow& window, const CommandSet& commands);
QMenu* BuildViewerPopup(QMainWindow& window, const CommandSet& commands);
// The tray icon's menu.
QMenu* BuildTrayPopup(QMainWindow& window, const CommandSet& commands);

}  // namespace scrapwell
