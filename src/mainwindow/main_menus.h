#pragma once

#include <QList>

class QMainWindow;
class QMenu;
class QToolBar;

namespace scrapwell {

// Builds the main menu, the main toolbar and the panes' pop-up menus of the
// main window from one table each. Every item is a QAction named after its
// control, so the code behind each command finds it with Action(name). Hints
// are "short|long": the short part is the tool tip, the long part the status
// tip that goes to the first status-bar panel.
void BuildMainMenu(QMainWindow& window);
QToolBar* BuildMainToolBar(QMainWindow& window);
// The category tree's pop-up shares the Categories menu's actions, so the two
// always run the same command and show the same state.
QMenu* BuildCategoryPopup(QMainWindow& window);
QMenu* BuildClipListPopup(QMainWindow& window);

}  // namespace scrapwell
