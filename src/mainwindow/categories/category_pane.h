#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace scrapwell {

class CommandSet;
struct ClipSession;
struct MainState;

// The dialogs the pane asks through; tests replace them.
struct CategoryDialogs {
  // The category name dialog filled with `name`: the name entered, empty
  // for Cancel.
  std::function<QString(const QString& name)> ask_name;
  // The category properties dialog for the stored purge option: the value
  // to store, nullopt for Cancel.
  std::function<std::optional<QString>(const QString& purge_option)> ask_purge_option;
  // A warning with Yes and No: whether the answer was Yes.
  std::function<bool(const QString& question)> ask_warning;
  // The category picker titled `caption`, shown modally with its
  // bottom-right corner at `at` (kept within `work_area`): `fill` fills its
  // tree, `chosen` gets the node double-clicked.
  std::function<void(const QString& caption, QPoint at, const QRect& work_area,
                     const std::function<void(QTreeWidget&)>& fill,
                     const std::function<void(const QTreeWidgetItem&)>& chosen)>
      run_picker;
};

// What the category pane works with; everything outlives it.
struct CategoryPaneServices {
  ClipSession& session;
  MainState& state;
  const CommandSet& commands;
  // `etCategories`.
  QTreeWidget& tree;
  // `CatPop`, opened on the tree; and the main "&Categories" menu. Both
  // show the commands enabled as they fit the selected node.
  QMenu& popup;
  QMenu& categories_menu;
  // The main window: drawing stops there while a category loads.
  QWidget& window;
  std::function<void(const QString&)> show_message{};
  CategoryDialogs dialogs{};
  // Writes the user's edits of the shown clip back to the store.
  std::function<void()> write_back{};
  // The viewer shows no clip, on the "Clip" tab.
  std::function<void()> reset_viewer{};
  // The clip list: filled for the selected node, emptied, and the category
  // it lists now.
  std::function<void()> fill_clip_list{};
  std::function<void()> clear_clip_list{};
  std::function<qint64()> listed_category_id{};
  // Moves the clip of the list's selected row to the category; false when
  // no row is selected.
  std::function<bool(qint64 category_id)> move_selected_clip_to{};
  // Status bar panels.
  std::function<QString(int panel)> status_text{};
  std::function<void(int panel, const QString& text)> set_status_text{};
  // Where the mouse pointer is, and the free area of the screen there.
  std::function<QPoint()> pointer_position{};
  std::function<QRect(QPoint at)> work_area{};
};

// The category tree (`etCategories`): loaded from its snapshot (or rebuilt
// from the categories) with the welcome clip of a first run, saved after
// every change of structure, names or icons, and the commands on it: new,
// rename, delete, set as default, purge properties, dragging categories
// onto categories, and the category picker of the tray menu.
class CategoryPane : public QObject {
  Q_OBJECT
 public:
  explicit CategoryPane(CategoryPaneServices services, QObject* parent = nullptr);

  // Brings the tree up and stores the welcome clip on a first run.
  void LoadCategoryTree();
  // Keeps the tree as shown (structure, names, icons, expansion) as the
  // snapshot the next start shows.
  void SaveCategoryTree();
  // Selects the default category's node. Returns whether that filled the
  // clip list (false when its category was listed already).
  bool SelectDefaultCategory();
  // Id of the category selected in the tree (0 for the display root or none).
  qint64 CurrentCategoryId() const;

  // A node was selected: the viewer is reset and, for another category than
  // the one listed, the list is filled with its clips.
  void etCategoriesItemSelectedChange();
  // Enables the category commands that fit the selected node.
  void UpdateCategoryCommands();
  void mnuCategoryClick();
  void mnuRenameClick();
  void mnuDeleteClick();
  void SetasDefault1Click();
  void mnuCatPropsClick();
  // Moves the category `dragged` under `target` as its last child, when
  // that drop is allowed. Returns whether it moved.
  bool MoveCategoryNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

  enum class PickerMode { MoveClip, SetDefault };
  // The category picker of the tray menu; nothing while one is open.
  void OpenCategoryPicker(PickerMode mode);

  // Fills `copy` with the tree as shown (for the rule editor and the picker).
  void CopyTreeInto(QTreeWidget& copy) const;
  // Makes a category named `name` under `parent` of `copy`: its row, its
  // item in the copy, then the pane shows the copy and stores it. The new
  // item of the copy.
  QTreeWidgetItem* AddCategoryInCopy(QTreeWidget& copy, QTreeWidgetItem* parent,
                                     const QString& name);

  void set_dialogs(CategoryDialogs dialogs) { s_.dialogs = std::move(dialogs); }

 signals:
  // The tree was loaded again while a node was selected.
  void TreeReloaded();
  // Clips were deleted with their category: their hotkeys are gone too.
  void ClipsDeleted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StoreWelcomeClip();
  qint64 TrashId() const;
  qint64 DefaultId() const;
  // The icon a category's node shows.
  int IconFor(qint64 category_id) const;
  void ChooseInPicker(PickerMode mode, const QTreeWidgetItem& node);
  void ShowDefaultIconOn(qint64 old_default, qint64 new_default);
  void StartCategoryDrag(QTreeWidgetItem* item);
  bool CategoryDragEvent(QEvent* event);

  CategoryPaneServices s_;
  bool picker_open_ = false;
  // The category under a left button press: dragged once the mouse moves
  // far enough with the button held.
  std::optional<qint64> pressed_id_;
  QPoint press_position_;
};

}  // namespace scrapwell
