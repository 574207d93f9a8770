/*
 * Moves the main window's geometry, the first-pane sizes of its two splitters and the widths of
 * the clip list's seven columns between the widgets and string settings in the store, and hides or
 * restores the tree and list for the full-pane view. ApplyWindowLayout reads each value through
 * LayoutSetting and falls back to a default; SaveWindowLayout writes the same setting names back
 * as decimal text. EnterFullPane fills a PaneSizes that LeaveFullPane reads, so both calls of one
 * full-pane view need the same struct.
 */
#include "mainwindow/frame/window_layout.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QSplitter>

#include "mainwindow/common/screen_position.h"
#include "mainwindow/list/clip_list_view.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

constexpr int kClipColumns = 7;
constexpr int kDefaultColumnWidths[kClipColumns] = {200, 50, 75, 100, 50, 200, 50};
constexpr int kHSplitHandle = 3;
// Without a stored list height the viewer starts 190 pixels below the top of
// its panel.
constexpr int kDefaultViewerTop = 190;
constexpr int kDefaultTreeWidth = 105;

// An empty or non-numeric setting leaves `ok` false, so a stored "abc" for "Width" gives 640.
int LayoutSetting(const ClipStore& store, const QString& name, int default_value) {
  bool ok = false;
  const int value = store.GetSetting(name).toInt(&ok);
  return ok ? value : default_value;
}

}  // namespace

void ApplyWindowLayout(const WindowLayoutControls& controls, const ClipStore& store) {
  QMainWindow& window = controls.window;
  window.resize(LayoutSetting(store, "Width", 640), LayoutSetting(store, "Height", 480));
  // Without a stored position the window manager places the window.
  const bool has_top = !store.GetSetting("Top").isEmpty();
  const bool has_left = !store.GetSetting("Left").isEmpty();
  // When only one of the two is stored, the missing coordinate keeps the window's current one:
  // "Top" of 50 with no "Left" moves to (x(), 50).
  if (has_top || has_left) {
    window.move(LayoutSetting(store, "Left", window.x()), LayoutSetting(store, "Top", window.y()));
  }

  // Called after both the resize and the move, so it works on the window's final geometry.
  MoveOntoAScreen(window);

  // The default height is 190 - 3 = 187, so with the 3-pixel handle the viewer begins at 190.
  const int list_height = LayoutSetting(store, "HSplit", kDefaultViewerTop - kHSplitHandle);
  const int tree_width = LayoutSetting(store, "VSplit", kDefaultTreeWidth);
  // The splitters hand the rest of their space to the viewer and the clip
  // panel, so only the first pane's size matters here.
  controls.list_split.setSizes({list_height, qMax(1, controls.list_split.height() - list_height)});
  // qMax keeps the second pane at least 1 pixel: a stored width of 105 in a 100-pixel splitter
  // gives {105, 1}.
  controls.tree_split.setSizes({tree_width, qMax(1, controls.tree_split.width() - tree_width)});

  // Settings "Col0" to "Col6", each falling back to its entry in kDefaultColumnWidths.
  for (int column = 0; column < kClipColumns; ++column) {
    controls.clip_list.header()->resizeSection(
        column, LayoutSetting(store, QString("Col%1").arg(column), kDefaultColumnWidths[column]));
  }
}

void SaveWindowLayout(const WindowLayoutControls& controls, ClipStore& store) {
  const QMainWindow& window = controls.window;
  store.SetSetting("Top", QString::number(window.y()));
  store.SetSetting("Left", QString::number(window.x()));
  store.SetSetting("Height", QString::number(window.height()));
  store.SetSetting("Width", QString::number(window.width()));
  // value(0) gives 0 instead of failing when the splitter reports no sizes.
  store.SetSetting("HSplit", QString::number(controls.list_split.sizes().value(0)));
  store.SetSetting("VSplit", QString::number(controls.tree_split.sizes().value(0)));
  for (int column = 0; column < kClipColumns; ++column) {
    store.SetSetting(QString("Col%1").arg(column),
                     QString::number(controls.clip_list.header()->sectionSize(column)));
  }
}

// The sizes are read before hiding, because QSplitter reports a hidden pane's size as 0.
// `remembered` must point to a PaneSizes.
void EnterFullPane(const WindowLayoutControls& controls, QWidget& tree, PaneSizes* remembered) {
  remembered->tree_width = controls.tree_split.sizes().value(0);
  remembered->list_height = controls.list_split.sizes().value(0);
  tree.hide();
  controls.clip_list.hide();
}

void LeaveFullPane(const WindowLayoutControls& controls, QWidget& tree,
                   const PaneSizes& remembered) {
  // The panes are shown before their sizes are set, since hidden panes report no size.
  tree.show();
  controls.clip_list.show();
  controls.tree_split.setHandleWidth(kHSplitHandle);
  controls.list_split.setHandleWidth(kHSplitHandle);
  controls.tree_split.setSizes(
      {remembered.tree_width, qMax(1, controls.tree_split.width() - remembered.tree_width)});
  controls.list_split.setSizes(
      {remembered.list_height, qMax(1, controls.list_split.height() - remembered.list_height)});
}

}  // namespace scrapwell
