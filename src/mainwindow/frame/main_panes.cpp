/*
 * Creates the main window's nested panes and hands them to the window as its central widget, so
 * the window owns every widget made here. The outer horizontal splitter holds the category tree
 * and a panel. The panel holds a vertical splitter with the clip list over the viewer's tab
 * widget. The returned MainPanes holds plain pointers to these window-owned widgets.
 */
#include "mainwindow/frame/main_panes.h"

#include <QMainWindow>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "mainwindow/list/clip_list_view.h"

namespace scrapwell {
namespace {

// Pixel width of the handle between the clip list and the viewer; the outer splitter keeps Qt's
// default.
constexpr int kSplitterHandle = 3;

}  // namespace

MainPanes BuildMainPanes(QMainWindow& window) {
  MainPanes panes;
  panes.tree_split = new QSplitter(Qt::Horizontal, &window);
  panes.tree_split->setObjectName("Splitter1");
  panes.tree_split->setChildrenCollapsible(false);

  panes.categories = new QTreeWidget(panes.tree_split);
  panes.categories->setObjectName("etCategories");

  panes.clip_panel = new QWidget(panes.tree_split);
  panes.clip_panel->setObjectName("Panel1");
  auto* panel_layout = new QVBoxLayout(panes.clip_panel);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  panes.list_split = new QSplitter(Qt::Vertical, panes.clip_panel);
  panes.list_split->setObjectName("HSplit");
  panes.list_split->setHandleWidth(kSplitterHandle);
  // Dragging a handle can't shrink either pane down to nothing.
  panes.list_split->setChildrenCollapsible(false);
  panel_layout->addWidget(panes.list_split);

  // The clip list puts its model (columns included) on the view.
  panes.clips = new ClipListView(panes.list_split);
  panes.clips->setObjectName("lstDetails");
  panes.clips->setContextMenuPolicy(Qt::CustomContextMenu);

  panes.viewer_tabs = new QTabWidget(panes.list_split);
  panes.viewer_tabs->setObjectName("tc1");
  // Tab 0 is Clip and tab 1 Comments; the search commands pick the Comments tab by index 1.
  for (const auto& [name, caption] : {std::pair{"tsClip", "Clip"}, {"tsComments", "Comments"}}) {
    auto* page = new QWidget(panes.viewer_tabs);
    page->setObjectName(name);
    panes.viewer_tabs->addTab(page, caption);
  }

  // Index 0 is the first child made under each splitter: the tree, and the clip list.
  panes.tree_split->setStretchFactor(0, 0);
  panes.tree_split->setStretchFactor(1, 1);
  panes.list_split->setStretchFactor(0, 0);
  panes.list_split->setStretchFactor(1, 1);
  window.setCentralWidget(panes.tree_split);
  return panes;
}

}  // namespace scrapwell
