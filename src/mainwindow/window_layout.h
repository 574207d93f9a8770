#pragma once

class QMainWindow;
class QSplitter;
class QTreeView;

namespace scrapwell {

class ClipStore;

// The parts of the main window whose sizes are kept between runs.
struct WindowLayoutControls {
  QMainWindow& window;
  // Tree | clip panel (the tree's width is kept as "VSplit").
  QSplitter& tree_split;
  // List over viewer (the list's height is kept as "HSplit").
  QSplitter& list_split;
  QTreeView& clip_list;
};

// Window position and size, pane sizes and column widths from the settings;
// stored values missing or not numbers give the defaults.
void ApplyWindowLayout(const WindowLayoutControls& controls, const ClipStore& store);
void SaveWindowLayout(const WindowLayoutControls& controls, ClipStore& store);

}  // namespace scrapwell
