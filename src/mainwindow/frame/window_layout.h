#pragma once

class QMainWindow;
class QWidget;
class QSplitter;

namespace scrapwell {

class ClipListView;
class ClipStore;

// The parts of the main window whose sizes are kept between runs.
struct WindowLayoutControls {
  QMainWindow& window;
  // Tree | clip panel (the tree's width is kept as "VSplit").
  QSplitter& tree_split;
  // List over viewer (the list's height is kept as "HSplit").
  QSplitter& list_split;
  ClipListView& clip_list;
};

// Window position and size, pane sizes and column widths from the settings;
// stored values missing or not numbers give the defaults.
void ApplyWindowLayout(const WindowLayoutControls& controls, const ClipStore& store);
void SaveWindowLayout(const WindowLayoutControls& controls, ClipStore& store);

// The full-pane view gives the whole window to the viewer: the category tree
// and the clip list are hidden, and get their sizes back when it ends.
struct PaneSizes {
  int tree_width = 0;
  int list_height = 0;
};
void EnterFullPane(const WindowLayoutControls& controls, QWidget& tree, PaneSizes* remembered);
void LeaveFullPane(const WindowLayoutControls& controls, QWidget& tree,
                   const PaneSizes& remembered);

}  // namespace scrapwell
