#pragma once

#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <memory>

#include "mainwindow/main_state.h"
#include "store/category_model.h"
#include "store/settings.h"

class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeView;
class QTreeWidget;

namespace scrapwell {

class ClipList;
class ClipStore;
class ClipboardCapture;
struct CaptureOutcome;
struct CapturePlatform;
class ClipViewer;
class DataProtection;
class EditCache;
class ImageCache;
class Registry;
class SchemaUpgradeProgress;
class Shell;

// What the main window needs from the program entry to start up.
struct StartupServices {
  // Chooses the data folder (and may record it in the registry).
  std::function<QString()> resolve_data_folder;
  const Registry* registry = nullptr;
  // Clipboard, windows, browser address and sound for clip capture; may be
  // null (nothing is captured).
  const CapturePlatform* capture_platform = nullptr;
  // Opens clip addresses; may be null (they are then not opened).
  const Shell* shell = nullptr;
  // Protects the stored SMTP password; may be null (the password is then
  // never written back).
  DataProtection* protection = nullptr;
  // Shown while an older database is converted; may be null.
  SchemaUpgradeProgress* upgrade_progress = nullptr;
  // The help file ("scrapwell.chm" of the program).
  QString help_file;
  // Moves the splash window's progress bar; empty when there is no splash.
  std::function<void(int percent)> splash_progress;
};

// The main window: the frame with its panes, menus, toolbar and status bar,
// the state shared by the program's parts, and the window's life from
// start-up to shutdown.
class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Brings every part up in order. Throws when a step fails; the steps after
  // it are not run and the window opens with what was done.
  void FormCreate(const StartupServices& services);
  // Selects the default category and its first clip when the window is shown.
  void FormShow();
  // Finishes start-up at the first activation.
  void FormActivate();
  // Saves state and releases handlers, in order; always allows the close.
  void FormCloseQuery();
  // Releases the window's resources after the close was allowed.
  void FormClose();

  // Reads every setting and applies what the window's controls show.
  void LoadSettings();
  // Window position and size, pane sizes and column widths from the settings.
  void ApplyWindowLayout();
  void SaveWindowLayout();

  // A second start asked this instance to come to the front.
  void OnActivateMessage();

  // Brings the category tree up (from its snapshot or rebuilt from the
  // categories) and stores the welcome clip on a first run.
  void LoadCategoryTree();
  // Keeps the tree as shown (structure, names, icons, expansion) as the
  // snapshot the next start shows.
  void SaveCategoryTree();
  // Id of the category selected in the tree (0 for the display root or none).
  qint64 CurrentCategoryId() const;
  // Clip id of the selected row of the clip list; 0 when no row is selected.
  qint64 SelectedClipId() const;
  ClipList& clip_list() { return *clip_list_; }
  // Shows the clip of the selected list row in the viewer. (Owned by the
  // viewer; the list calls it.)
  void ShowSelectedClip();
  ClipViewer& viewer() { return *viewer_; }

  // Commands of this window's own.
  void mnuExitClick();
  void Refresh1Click();
  void SetasDefault1Click();
  void EmptyTrash1Click();
  void EnableEmptyTrash(bool enabled);
  void HelpContents1Click();
  void About1Click();
  // Capture commands: the capture switch (main and tray menu), append mode
  // and rejoining the clipboard viewer chain.
  void mnuCapOnClick();
  void mnuAppendClick();
  void ReconnecttoClipboardChain1Click();
  // The running capture; null before start-up and after the close.
  ClipboardCapture* capture() { return capture_.get(); }
  // The about box's text: version, start count and copies made.
  QString AboutText() const;

  QAction* Action(const QString& name) const;
  QString StatusPanelText(int panel) const;
  void SetStatusPanelText(int panel, const QString& text);

  MainState& state() { return state_; }
  Settings& settings() { return settings_; }
  CategoryState& categories() { return categories_; }
  EditCache& edit_cache() { return *edit_cache_; }
  ImageCache& image_cache() { return *image_cache_; }
  ClipStore* store() { return store_.get(); }
  const QString& help_file() const { return help_file_; }
  const Shell* shell() const { return shell_; }
  void set_shell(const Shell* shell) { shell_ = shell; }

  // How documents are opened through the desktop; replaced by tests.
  void set_url_opener(std::function<bool(const QUrl&)> opener) { open_url_ = std::move(opener); }
  // How messages are shown and yes/no questions asked; replaced by tests.
  void set_message_box(std::function<void(const QString&)> show) {
    show_message_ = std::move(show);
  }
  void set_question_box(std::function<bool(const QString&)> ask) { ask_yes_no_ = std::move(ask); }
  // Shows an information message through the seam above.
  void ShowMessage(const QString& text) { show_message_(text); }

  // Controls, named as the rest of the program refers to them.
  QToolBar* ToolBar1 = nullptr;
  QTreeWidget* etCategories = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* Panel1 = nullptr;
  QTreeView* lstDetails = nullptr;
  QSplitter* HSplit = nullptr;
  QTabWidget* tc1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QMenu* CatPop = nullptr;
  QMenu* DetPop = nullptr;
  QMenu* ViewerPop = nullptr;
  QTimer* Timer1 = nullptr;

 signals:
  // The close sequence has run; the program may end.
  void Closed();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPanes();
  void BuildStatusBar();
  void ConnectCommands();
  void ApplySettingsToControls();
  void SetSplashProgress(int percent);
  int LayoutSetting(const QString& name, int default_value) const;

  void StoreWelcomeClip();

  MainState state_;
  Settings settings_;
  CategoryState categories_;
  std::unique_ptr<ClipStore> store_;
  // The hidden buffers through which text and picture payloads are made.
  std::unique_ptr<EditCache> edit_cache_;
  std::unique_ptr<ImageCache> image_cache_;
  std::function<void(const QString&)> show_message_;
  std::function<bool(const QString&)> ask_yes_no_;
  const Registry* registry_ = nullptr;
  DataProtection* protection_ = nullptr;
  std::function<void(int)> splash_progress_;
  QString help_file_;
  std::function<bool(const QUrl&)> open_url_;
  // Declared after the store and the buffers: it goes first, so the
  // editor's last focus change finds nothing to write back to.
  std::unique_ptr<ClipViewer> viewer_;
  const Shell* shell_ = nullptr;
  ClipList* clip_list_ = nullptr;
  QList<QLabel*> status_panels_;
  // The handler for activation requests is live between start-up and close.
  bool message_handler_installed_ = false;
  bool shown_once_ = false;
  bool closed_ = false;
  std::unique_ptr<ClipboardCapture> capture_;
  void StartCapture(const CapturePlatform* platform);
  void ShowCapturedClip(const CaptureOutcome& outcome);
};

}  // namespace scrapwell
