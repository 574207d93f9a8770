#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "clips/capture_state.h"
#include "mail/smtp_transport.h"
#include "mainwindow/common/frame_services.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/frame/main_menus.h"
#include "mainwindow/frame/part_builders.h"
#include "mainwindow/frame/window_layout.h"
#include "platform/web_view.h"

class QSplitter;
class QStatusBar;
class QToolBar;

namespace scrapwell {

class ClipStore;
class SchemaUpgradeProgress;
class StatusPanels;
class StoreStart;
struct CaptureOutcome;
struct Settings;

// What the main window needs from the program entry to start up.
struct StartupServices {
  // Chooses the data folder (and may record it in the registry).
  std::function<QString()> resolve_data_folder;
  // Read at start; written by the Options (autostart, splash, data folder).
  Registry* registry = nullptr;
  // Clipboard, windows, browser address and sound for clip capture; may be
  // null (nothing is captured).
  const CapturePlatform* capture_platform = nullptr;
  // Hotkeys, keyboard, windows and clipboard for pasting clips into other
  // programs; may be null (nothing is pasted, no hotkey registered).
  const PastePlatform* paste_platform = nullptr;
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
  // Makes the web view of the viewer's "Web Browser" tab; empty when the
  // program has none (the viewer then has only "Clip" and "Comments").
  WebViewFactory make_web_view;
  // The SMTP conversation of "Send Clip by Email"; empty: e-mail is not
  // available.
  SmtpTransportFactory make_smtp_transport;
};

// The main window: the frame with its panes, menus, toolbar and status bar.
// It builds the parts (category pane, clip list, viewer, text tools,
// spelling, capture commands), hands each the services it needs, connects
// what they report, and runs the window's life from start-up to shutdown.
// The clip session it works on belongs to the program entry.
class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmMain(ClipSession& session, QWidget* parent = nullptr);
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
  // Shows the window at the end of start-up, or with "StartMin" keeps it
  // in the tray (minimised when there is no tray) without ever showing it.
  void ShowAtStart();

  // Id of the category selected in the tree (0 for the display root or none).
  qint64 CurrentCategoryId() const;
  // Clip id of the selected row of the clip list; 0 when no row is selected.
  qint64 SelectedClipId() const;

  // Commands of the frame's own.
  void mnuExitClick();
  // Ends the program with nobody to answer a box (a termination signal, the
  // session's end): the close shows none; what goes wrong is logged and
  // shown at the next start.
  void CloseUnattended();
  void Refresh1Click();
  void EmptyTrash1Click();
  void EnableEmptyTrash(bool enabled);
  // Gives the whole window to the viewer, or the panes back (F11).
  void FullPane();
  // The about box's text: version, start count and copies made.
  QString AboutText() const;

  QString StatusPanelText(int panel) const;
  void SetStatusPanelText(int panel, const QString& text);

  // The parts and what they share.
  const CommandSet& commands() const { return *commands_; }
  CategoryPane& category_pane() { return *parts_.category_pane; }
  ClipList& clip_list() { return *parts_.clip_list; }
  ClipViewer& viewer() { return *parts_.viewer; }
  // Null when the program has no "Web Browser" tab.
  WebBrowserTab* web_browser_tab() { return parts_.web_tab; }
  TextTools& text_tools() { return *parts_.text_tools; }
  ClipSpelling& spelling() { return *parts_.spelling; }
  CaptureCommands& capture_commands() { return *parts_.capture_commands; }
  ToolSwitches& tool_switches() { return *parts_.tool_switches; }
  Tray& tray() { return *parts_.tray; }
  PasteCommands& paste_commands() { return *parts_.paste_commands; }
  OptionsCommands& options_commands() { return *parts_.options_commands; }
  PrintCommands& print_commands() { return *parts_.print_commands; }
  ExportCommands& export_commands() { return *parts_.export_commands; }
  SearchCommands& search_commands() { return *parts_.search_commands; }
  ClipEntryCommands& clip_entry_commands() { return *parts_.clip_entry_commands; }
  ScreenCaptureCommands& screen_capture_commands() { return *parts_.screen_capture_commands; }
  EmailCommands& email_commands() { return *parts_.email_commands; }
  MainState& state() { return state_; }
  CaptureState& capture_state() { return capture_state_; }
  ClipSession& session() { return session_; }
  Settings& settings();
  ClipStore* store();

  // How documents are opened through the desktop; replaced by tests.
  void set_url_opener(std::function<bool(const QUrl&)> opener);
  // The boxes and pickers every part asks through (FrameServices); tests
  // answer them. The save dialog of the commands that write files:
  void set_save_file_picker(
      std::function<QString(const QString& caption, const QStringList& filters)> pick) {
    frame_.pick_save_file = std::move(pick);
  }
  // The input box of the commands that ask for a line of text: the text, or
  // nullopt when cancelled.
  void set_input_box(std::function<std::optional<QString>(
                         const QString& caption, const QString& prompt, const QString& initial)>
                         ask) {
    frame_.ask_text = std::move(ask);
  }
  void set_message_box(std::function<void(const QString&)> show) {
    frame_.show_message = std::move(show);
  }
  void set_question_box(std::function<bool(const QString&)> ask) {
    frame_.ask_yes_no = std::move(ask);
  }
  // Shows an information message through the seam above.
  void ShowMessage(const QString& text) { frame_.show_message(text); }

  // Controls, named as the rest of the program refers to them.
  QToolBar* ToolBar1 = nullptr;
  QTreeWidget* etCategories = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* Panel1 = nullptr;
  ClipListView* lstDetails = nullptr;
  QSplitter* HSplit = nullptr;
  QTabWidget* tc1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QMenu* CatPop = nullptr;
  QMenu* DetPop = nullptr;
  QMenu* ViewerPop = nullptr;
  QMenu* pop1 = nullptr;
  QTimer* Timer1 = nullptr;

 signals:
  // The close sequence has run; the program may end.
  void Closed();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The start-up steps that need the store, run once it is open.
  void StartWithStore();
  // What went wrong at the last unattended exit, once, on the status bar.
  void ShowExitProblems();
  // The close's steps, in order; `failure` gets what a step raised.
  void RunCloseSteps(std::exception_ptr& failure);
  void BuildParts();
  void BuildWebBrowserTab(WebViewFactory make_view);
  void ConnectParts();
  void ConnectCommands();
  void ApplySettingsToControls();
  void SetSplashProgress(int percent);
  void ShowCapturedClip(const CaptureOutcome& outcome);
  // Restored, shown, raised and given the focus.
  void BringToFront();
  // Ends the dialogs and boxes that run their own event loops, then closes.
  void CloseAfterDialogs();

  ClipSession& session_;
  MainState state_;
  CaptureState capture_state_;
  CommandSet* commands_ = nullptr;
  FrameServices frame_;
  FramePlatform platform_;
  MainParts parts_;
  // What the parts are made from; made once the frame's widgets are.
  std::unique_ptr<PartContext> context_;
  MainMenus menus_;
  std::function<void(int)> splash_progress_;
  StoreStart* store_start_ = nullptr;
  StatusPanels* status_panels_ = nullptr;
  // Sizes the full-pane view hides, to give back when it ends.
  PaneSizes remembered_panes_;
  // The handler for activation requests is live between start-up and close.
  bool message_handler_installed_ = false;
  bool shown_once_ = false;
  bool closed_ = false;
  // A close was asked for while a capture ran; it follows the capture.
  bool close_after_capture_ = false;
  // The close under way is one nobody watches (CloseUnattended).
  bool unattended_close_ = false;
};

}  // namespace scrapwell
