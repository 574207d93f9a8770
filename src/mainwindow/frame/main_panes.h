#pragma once

class QMainWindow;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace scrapwell {

class ClipListView;

// The panes of the main window: the category tree beside a panel that holds
// the clip list over the viewer's tabs.
struct MainPanes {
  QSplitter* tree_split = nullptr;    // Splitter1: tree | clip panel
  QTreeWidget* categories = nullptr;  // etCategories
  QWidget* clip_panel = nullptr;      // Panel1
  QSplitter* list_split = nullptr;    // HSplit: list over viewer
  ClipListView* clips = nullptr;      // lstDetails
  QTabWidget* viewer_tabs = nullptr;  // tc1, with "Clip" and "Comments"
};

// Makes the panes as the window's central widget. Extra space goes to the
// viewer and the clip panel; the tree and the list keep the sizes the user
// gave them.
MainPanes BuildMainPanes(QMainWindow& window);

}  // namespace scrapwell
