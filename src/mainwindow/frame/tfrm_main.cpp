/*
 * Builds the main window in a fixed order: menus, toolbar, panes, status panels, popups and timer,
 * then the parts, then the wiring of parts and commands. All parts are made from one PartContext
 * that holds the session, the window's MainState and CaptureState, the command set, the frame
 * services and the widgets, so every part shares the window's state. The window keeps thin
 * forwarders to the parts for the rest of the program. It also answers what the parts report:
 * status text, the Empty Trash command, the full-pane view, captured clips, and a close that waits
 * for a capture to end.
 */
#include "mainwindow/frame/tfrm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <exception>

#include "capture/clipboard_capture.h"
#include "clips/clip_session.h"
#include "mainwindow/browser/web_browser_tab.h"
#include "mainwindow/categories/category_pane.h"
#include "mainwindow/commands/backup_commands.h"
#include "mainwindow/commands/capture_commands.h"
#include "mainwindow/commands/clip_entry_commands.h"
#include "mainwindow/commands/email_commands.h"
#include "mainwindow/commands/export_commands.h"
#include "mainwindow/commands/help_commands.h"
#include "mainwindow/commands/options_commands.h"
#include "mainwindow/commands/paste_commands.h"
#include "mainwindow/commands/print_commands.h"
#include "mainwindow/commands/rules_commands.h"
#include "mainwindow/commands/screen_capture_commands.h"
#include "mainwindow/commands/search_commands.h"
#include "mainwindow/commands/tool_switches.h"
#include "mainwindow/commands/trash_commands.h"
#include "mainwindow/commands/tray.h"
#include "mainwindow/common/busy_window.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/theme_icon.h"
#include "mainwindow/frame/desktop_frame_services.h"
#include "mainwindow/frame/main_panes.h"
#include "mainwindow/frame/part_connections.h"
#include "mainwindow/frame/status_panels.h"
#include "mainwindow/frame/store_start.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_view.h"
#include "mainwindow/viewer/clip_spelling.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "mainwindow/viewer/text_tools.h"
#include "store/clip_records.h"
#include "store/purge.h"

namespace scrapwell {

TfrmMain::TfrmMain(ClipSession& session, QWidget* parent) : QMainWindow(parent), session_(session) {
  setObjectName("frmMain");
  setWindowTitle("Scrapwell");
  setWindowIcon(ProgramIcon());

  commands_ = new CommandSet(this);
  menus_ = BuildMainMenu(*this, *commands_);
  ToolBar1 = BuildMainToolBar(*this, *commands_);
  const MainPanes panes = BuildMainPanes(*this);
  Splitter1 = panes.tree_split;
  etCategories = panes.categories;
  Panel1 = panes.clip_panel;
  HSplit = panes.list_split;
  lstDetails = panes.clips;
  tc1 = panes.viewer_tabs;
  StatusBar1 = statusBar();
  // The status panels must exist before DesktopFrameServices, which is built from them.
  status_panels_ = new StatusPanels(StatusBar1, kDefaultStatusText);
  frame_ = DesktopFrameServices(*this, *status_panels_);
  CatPop = BuildCategoryPopup(*this, *commands_);
  DetPop = BuildClipListPopup(*this, *commands_);
  ViewerPop = BuildViewerPopup(*this, *commands_);
  pop1 = BuildTrayPopup(*this, *commands_);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // Timer1 only gets its 500 ms interval here and is not started. It reaches the parts through
  // FrameWidgets.
  Timer1->setInterval(500);

  connect(lstDetails, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { DetPop->popup(lstDetails->viewport()->mapToGlobal(at)); });
  // Parts come first, then their connections, then the frame's commands, because the connections
  // read the part pointers that BuildParts fills.
  BuildParts();
  ConnectParts();
  ConnectCommands();
  resize(813, 479);
}

// DeleteParts runs before the QMainWindow destructor deletes the child widgets, so the parts are
// released while the widgets they were given still exist.
TfrmMain::~TfrmMain() { DeleteParts(parts_); }

Settings& TfrmMain::settings() { return session_.settings; }

ClipStore* TfrmMain::store() { return session_.store.get(); }

// Each part gets the slice of services it works with, never the window
// (part_builders.cpp); they are made in the order they need one another.
void TfrmMain::BuildParts() {
  // The context is kept for the window's whole life because BuildWebBrowserTab makes another part
  // from it later. The three callbacks let parts bring the window forward, reload the settings and
  // read the native window id.
  context_.reset(
      new PartContext{session_, state_, capture_state_, *commands_, frame_,
                      FrameWidgets{*this, *etCategories, *lstDetails, *tc1, *CatPop,
                                   *menus_.categories, *DetPop, *ViewerPop, *pop1, *Timer1},
                      platform_, parts_, [this] { BringToFront(); }, [this] { LoadSettings(); },
                      [this] { return WindowId(winId()); }});
  const PartContext& c = *context_;
  parts_.category_pane = MakeCategoryPane(c);
  parts_.clip_list = MakeClipList(c);
  parts_.viewer = MakeClipViewer(c);
  parts_.text_tools = MakeTextTools(c);
  parts_.spelling = MakeClipSpelling(c);
  parts_.rules_commands = MakeRulesCommands(c);
  parts_.capture_commands = MakeCaptureCommands(c);
  parts_.paste_commands = MakePasteCommands(c);
  parts_.tool_switches = MakeToolSwitches(c);
  parts_.tray = MakeTray(c);
  parts_.backup_commands = MakeBackupCommands(c);
  parts_.options_commands = MakeOptionsCommands(c);
  parts_.print_commands = MakePrintCommands(c);
  parts_.export_commands = MakeExportCommands(c);
  parts_.email_commands = MakeEmailCommands(c);
  parts_.clip_entry_commands = MakeClipEntryCommands(c);
  parts_.screen_capture_commands = MakeScreenCaptureCommands(c);
  parts_.search_commands = MakeSearchCommands(c);
  parts_.trash_commands = MakeTrashCommands(c);
  parts_.help_commands = MakeHelpCommands(c);
}

void TfrmMain::ConnectParts() {
  FrameReactions reactions;
  reactions.set_status_text = [this](int panel, const QString& text) {
    SetStatusPanelText(panel, text);
  };
  reactions.enable_empty_trash = [this](bool enabled) { EnableEmptyTrash(enabled); };
  reactions.full_pane = [this] { FullPane(); };
  reactions.show_captured_clip = [this](const CaptureOutcome& outcome) {
    ShowCapturedClip(outcome);
  };
  reactions.show_main_window = [this] { OnActivateMessage(); };
  reactions.change_handled = [this] {
    // Closed from the event loop, once the capture has unwound.
    if (close_after_capture_) QTimer::singleShot(0, this, [this] { close(); });
    // The flag is cleared after every handled change, so a close asked for during one capture is
    // not carried into the next.
    close_after_capture_ = false;
  };
  // The namespace qualifier reaches the free function, which this member function's name would
  // otherwise hide.
  scrapwell::ConnectParts(parts_, state_, *this, reactions);
}

void TfrmMain::ConnectCommands() {
  using C = Command;
  const CommandSet& commands = *commands_;
  commands.OnTriggered(C::mnuExit, this, [this] { mnuExitClick(); });
  commands.OnTriggered(C::Refresh1, this, [this] { Refresh1Click(); });
  commands.OnTriggered(C::FullPaneView1, this, [this] { FullPane(); });
}

QString TfrmMain::StatusPanelText(int panel) const { return status_panels_->Text(panel); }

void TfrmMain::SetStatusPanelText(int panel, const QString& text) {
  status_panels_->SetText(panel, text);
}

void TfrmMain::SetSplashProgress(int percent) {
  if (splash_progress_) splash_progress_(percent);
}

void TfrmMain::BuildWebBrowserTab(WebViewFactory make_view) {
  WebBrowserTab* tab = MakeWebBrowserTab(*context_, std::move(make_view));
  parts_.web_tab = tab;
  connect(parts_.viewer, &ClipViewer::ShowHtmlRequested, tab, &WebBrowserTab::ShowHtml);
  connect(parts_.viewer, &ClipViewer::BrowserCopyRequested, tab, &WebBrowserTab::CopySelection);
  connect(tab, &WebBrowserTab::FullPaneRequested, this, &TfrmMain::FullPane);
  connect(tab, &WebBrowserTab::Unavailable, this, [this](const QString& reason) {
    // As if the program had no tab: addresses open through the desktop.
    session_.settings.URLLaunch = 0;
    // The menu and popup entries for the HTML view are turned off together.
    commands_->SetEnabled({Command::mnuViewHTML, Command::popViewHTML}, false);
    SetStatusPanelText(0, "The web browser could not be started: " + reason);
  });
}

qint64 TfrmMain::CurrentCategoryId() const { return parts_.category_pane->CurrentCategoryId(); }

qint64 TfrmMain::SelectedClipId() const { return parts_.clip_list->SelectedClipId(); }

void TfrmMain::EmptyTrash1Click() { parts_.trash_commands->EmptyTrash1Click(); }

void TfrmMain::EnableEmptyTrash(bool enabled) { parts_.trash_commands->EnableEmptyTrash(enabled); }

void TfrmMain::mnuExitClick() { close(); }

void TfrmMain::Refresh1Click() {
  // With no store open, Refresh does nothing.
  if (!session_.store) return;
  // The menu and F5 leave the focus in the editor; its edits go first.
  parts_.viewer->WriteBack();
  BusyWindow busy(this);
  // The tree is saved before it is reloaded, so the reload starts from what the tree holds now.
  parts_.category_pane->SaveCategoryTree();
  parts_.category_pane->LoadCategoryTree();
  FormShow();
}

QString TfrmMain::AboutText() const { return parts_.help_commands->AboutText(); }

void TfrmMain::set_url_opener(std::function<bool(const QUrl&)> opener) {
  parts_.help_commands->set_url_opener(std::move(opener));
}

void TfrmMain::FullPane() {
  // Updates stay off while both splitters change, so the window is drawn only once, in its final
  // layout.
  setUpdatesEnabled(false);
  const WindowLayoutControls controls{*this, *Splitter1, *HSplit, *lstDetails};
  if (!state_.full_pane_view) {
    // Entering records the pane sizes in remembered_panes_ and leaving gives them back. The flag
    // flip below keeps the two calls alternating.
    EnterFullPane(controls, *etCategories, &remembered_panes_);
  } else {
    LeaveFullPane(controls, *etCategories, remembered_panes_);
  }
  state_.full_pane_view = !state_.full_pane_view;
  // The menu check mark follows the new state.
  commands_->SetChecked(Command::FullPaneView1, state_.full_pane_view);
  setUpdatesEnabled(true);
}

// A new clip of the category on screen goes on top of the clip list.
void TfrmMain::ShowCapturedClip(const CaptureOutcome& outcome) {
  // Search hits stay as they are; a capture joins the category it lists.
  if (outcome.clip.category_id != parts_.clip_list->listed_category_id()) return;
  // A copy made in the browser tab leaves that tab in front.
  const bool browsing = parts_.web_tab && parts_.web_tab->Showing();
  // The viewer is told to expect the clip id only when the payload is in the text buffer. The
  // expectation is reset to 0 as soon as the list has shown the clip.
  if (outcome.payload_in_text_buffer) parts_.viewer->ExpectCapturedClip(outcome.added.clip_id);
  // Out of sight: minimised, or hidden after it was shown (to the tray). A
  // window never shown yet (started to the tray, or driven without a
  // screen) shows the clip as it comes.
  const bool in_sight = !isMinimized() && !(shown_once_ && isHidden());
  // For example, a minimised window gives in_sight false. A window started to the tray has
  // shown_once_ false, so it counts as in sight even though it is hidden.
  parts_.clip_list->ShowCapturedClip(outcome.added.clip_id, outcome.added.inserted, in_sight);
  parts_.viewer->ExpectCapturedClip(0);
  // The browser tab is brought back only if it was showing before the list changed.
  if (browsing) parts_.web_tab->BringToFront();
}

}  // namespace scrapwell
