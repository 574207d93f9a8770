// The window's life: the order of start-up once the program entry hands
// over the desktop, the order of shutdown, and the window events that drive
// both. Building the parts is in tfrm_main.cpp.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QtDebug>
#include <exception>

#include "clips/clip_session.h"
#include "mainwindow/browser/web_browser_tab.h"
#include "mainwindow/categories/category_pane.h"
#include "mainwindow/commands/backup_commands.h"
#include "mainwindow/commands/capture_commands.h"
#include "mainwindow/commands/email_commands.h"
#include "mainwindow/commands/paste_commands.h"
#include "mainwindow/commands/search_commands.h"
#include "mainwindow/commands/tool_switches.h"
#include "mainwindow/commands/trash_commands.h"
#include "mainwindow/commands/tray.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/frame/status_panels.h"
#include "mainwindow/frame/store_start.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_view.h"
#include "mainwindow/viewer/clip_spelling.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "mainwindow/viewer/text_tools.h"
#include "platform/registry.h"
#include "store/clip_records.h"
#include "store/error_guard.h"
#include "store/purge.h"
#include "store/registry_keys.h"

namespace scrapwell {
namespace {

// How long after the start the search index is brought up to date: the
// window answers first.
constexpr int kSearchIndexDelayMs = 2000;
// How often a close that waits for dialogs to end looks again.
constexpr int kDialogEndPollMs = 10;

}  // namespace

// The order of start-up. Steps of parts that are not part of the program
// yet are named where they belong, so each arrives at its place.
void TfrmMain::FormCreate(const StartupServices& services) {
  platform_ = {services.registry,         services.protection,     services.shell,
               services.capture_platform, services.paste_platform, services.help_file};
  splash_progress_ = services.splash_progress;

  session_.data_folder = services.resolve_data_folder();
  // Without a web view the viewer keeps "Clip" and "Comments" and every
  // browser step below is skipped. The view itself is made when the tab is
  // first used, so that no start waits for the web engine.
  parts_.email_commands->set_make_transport(services.make_smtp_transport);
  state_.browser_available = static_cast<bool>(services.make_web_view);
  if (state_.browser_available) BuildWebBrowserTab(services.make_web_view);
  // A store that is locked is waited for; a damaged one is never written.
  // The window opens either way, and the steps that need the store follow
  // when it opens.
  store_start_ = new StoreStart(
      {session_, services.upgrade_progress, frame_.ForwardAskYesNo(), frame_.ForwardNotice()},
      this);
  // The steps purge and load the store: a failure ends in the error box, not
  // inside Qt's signal delivery.
  connect(store_start_, &StoreStart::Opened, this, Guarded([this] {
            StartWithStore();
            FormShow();
          }));
  if (store_start_->Open()) StartWithStore();
}

void TfrmMain::StartWithStore() {
  // The payload connection opens itself at its first statement.
  LoadSettings();
  // Attached before the purge, so that clips purged leave the index in the
  // same transaction; filled in the background once the window is up.
  parts_.search_commands->StartIndex(kSearchIndexDelayMs);
  // A Qt window is not mapped before show(), so it need not be parked off
  // screen while the layout is applied. The tray icon appears at the first
  // activation.
  capture_state_.self_write = false;
  if (session_.settings.StartMin != "1") {
    ApplyWindowLayout();
    parts_.viewer->RePosition();
  }
  SetSplashProgress(10);
  // A read-only store is only read: no purge, nothing captured.
  if (!session_.store->read_only()) PurgeClips(*session_.store, QDateTime::currentDateTime());
  parts_.category_pane->LoadCategoryTree();
  // Capture starts after the category tree is loaded, so that new clips find
  // their category, and before anything else can write the clipboard.
  parts_.capture_commands->Start(platform_.capture, platform_.registry);
  // The hint handler is event(); the activation handler is live from here on.
  message_handler_installed_ = true;
  // The settings' hotkeys, then the clips' own.
  parts_.paste_commands->Start(platform_.paste);
  state_.first_activation = true;
  state_.list_quiet = false;
  state_.clip_dragging = false;
  SetSplashProgress(90);
  // The editor's own text drag and drop is all it takes; no other drop
  // target is attached to it.
  state_.full_pane_view = false;
  SetSplashProgress(100);
  // The address history is read and the start page shown when the tab is
  // first used.
  if (parts_.web_tab) parts_.web_tab->Start();
  capture_state_.copy_counter = 0;
  // Empty Trash starts disabled and is enabled when the Trash holds clips.
  parts_.trash_commands->Start();
  if (session_.store->GetSetting("ExpandOnStart") == "True") etCategories->expandAll();
  ShowExitProblems();
}

void TfrmMain::LoadSettings() {
  scrapwell::LoadSettings(*session_.store, *platform_.registry, platform_.protection,
                          state_.browser_available, session_.settings);
  ApplySettingsToControls();
}

void TfrmMain::ApplySettingsToControls() {
  const Settings& settings = session_.settings;
  lstDetails->setFont(QFont(settings.ClipListFont, settings.SizeClipListFont));
  etCategories->setFont(QFont(settings.CatFont, settings.SizeCatFont));
  parts_.tool_switches->LoadFlashPaste();
  capture_state_.capture_on = !settings.capture_off;
  commands_->SetChecked(Command::mnuCapOn, capture_state_.capture_on);
  parts_.viewer->ApplySettings();
  parts_.spelling->SetLiveSpelling(settings.LiveSpellingOn());
}

void TfrmMain::ApplyWindowLayout() {
  scrapwell::ApplyWindowLayout({*this, *Splitter1, *HSplit, *lstDetails}, *session_.store);
}

void TfrmMain::SaveWindowLayout() {
  scrapwell::SaveWindowLayout({*this, *Splitter1, *HSplit, *lstDetails}, *session_.store);
}

void TfrmMain::FormShow() {
  if (session_.categories.default_cat_id.isEmpty()) return;
  // Selecting another node fills the list; the same node does not.
  if (!parts_.category_pane->SelectDefaultCategory()) parts_.clip_list->FillClipList();
  parts_.clip_list->ShowFirstClip();
}

void TfrmMain::FormActivate() {
  if (!state_.first_activation || closed_) return;
  if (session_.settings.StartMin == "1") {
    ApplyWindowLayout();
    parts_.viewer->RePosition();
  }
  parts_.tray->ShowIcon();
  state_.first_activation = false;
  parts_.clip_list->lstDetailsClick();
}

void TfrmMain::FormCloseQuery() {
  message_handler_installed_ = false;
  if (store_start_) store_start_->Stop();
  // No change is captured from here on.
  parts_.capture_commands->Stop();
  Timer1->stop();
  parts_.viewer->WriteBack();  // the close does not move the focus out of the editor
  state_.list_quiet = true;
  parts_.paste_commands->Stop();
  if (!session_.store || session_.store->read_only()) return;
  parts_.category_pane->SaveCategoryTree();
  // The normal layout is the one saved.
  if (state_.full_pane_view) FullPane();
  SaveWindowLayout();
  QFile::remove(QDir(session_.data_folder).filePath(kReformatUndoFile));
  SaveStartCount(*session_.store, session_.settings);
  // A password an earlier version kept in clear is stored protected now.
  Settings& settings = session_.settings;
  if (settings.smtppass_needs_protection &&
      StoreSmtpPassword(*session_.store, platform_.protection, settings.smtppass)) {
    settings.smtppass_needs_protection = false;
  }
  parts_.backup_commands->BackupAtExit();
}

void TfrmMain::FormClose() {
  // (the editor's drop target: with the editor)
  // The index's background pass works on the store: it ends first.
  parts_.search_commands->StopIndex();
  session_.store.reset();
}

void TfrmMain::OnActivateMessage() {
  if (!message_handler_installed_ || closed_) return;
  parts_.tray->ShowFromTray();
}

void TfrmMain::BringToFront() {
  // Back to the size it had before it was minimised, maximised included.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TfrmMain::ShowAtStart() {
  if (closed_) return;
  if (session_.settings.StartMin != "1" || !session_.store) {
    show();
    return;
  }
  // What the first activation would finish; the window is shown (and its
  // clips listed) when the user asks for it.
  FormActivate();
  parts_.tray->HideToTray();
}

bool TfrmMain::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // The long part of the hint under the mouse; where nothing has one, the
    // window's own hint.
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    SetStatusPanelText(0, tip.isEmpty() ? kDefaultStatusText : tip);
    return true;
  }
  if (event->type() == QEvent::WindowActivate) RunGuarded([this] { FormActivate(); });
  return QMainWindow::event(event);
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_once_) {
    shown_once_ = true;
    RunGuarded([this] { FormShow(); });
    return;
  }
  if (parts_.clip_list && !isMinimized())
    RunGuarded([this] { parts_.clip_list->ShowClipOnReturn(); });
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // With "CloseButton" on, the close button (the only close the window
  // manager sends) hides the window, also during a capture; "Exit", the
  // session's end and a termination signal close it from the program and
  // always end it.
  if (!closed_ && event->spontaneous() && session_.settings.CloseButton == "1") {
    event->ignore();
    RunGuarded([this] { parts_.tray->HideToTray(); });
    return;
  }
  // A close from the program (a termination signal, the session's end)
  // while a dialog or a box runs its own event loop: the command that opened
  // it still works on the store when the dialog returns. The dialog is
  // ended first (a question closed is a "No"), its command finishes, and
  // the close follows from the event loop.
  if (!closed_ && QApplication::activeModalWidget()) {
    event->ignore();
    CloseAfterDialogs();
    return;
  }
  // A capture may let waiting events run (a termination signal among them);
  // the store and the capture must not go while it is under way, so the
  // close waits for its end.
  if (!closed_ && parts_.capture_commands->Capturing()) {
    event->ignore();
    close_after_capture_ = true;
    return;
  }
  event->accept();
  if (closed_) return;
  closed_ = true;
  std::exception_ptr failure;
  if (!unattended_close_) {
    RunCloseSteps(failure);
    emit Closed();
    // The close goes through even when saving fails: the error is shown
    // after the connections are closed.
    if (failure) RunGuarded([&] { std::rethrow_exception(failure); });
    return;
  }
  // Nobody would answer an error box: it would only keep the program from
  // ending. The errors go to the log and wait for the next start.
  QStringList problems;
  {
    const ScopedErrorReporter to_the_log([&problems](const QString& message) {
      qWarning().noquote() << message;
      problems.append(message);
    });
    RunCloseSteps(failure);
    if (failure) RunGuarded([&] { std::rethrow_exception(failure); });
  }
  if (!problems.isEmpty() && platform_.registry) {
    platform_.registry->WriteString(RegistryRoot::CurrentUser, kSettingsRegistryKey,
                                    kExitProblemsValue, problems.join('\n'));
  }
  emit Closed();
}

void TfrmMain::RunCloseSteps(std::exception_ptr& failure) {
  try {
    FormCloseQuery();
  } catch (...) {
    failure = std::current_exception();
  }
  FormClose();
}

void TfrmMain::CloseUnattended() {
  unattended_close_ = true;
  close();
}

void TfrmMain::ShowExitProblems() {
  Registry* registry = platform_.registry;
  if (!registry) return;
  const std::optional<QString> problems =
      registry->ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kExitProblemsValue);
  if (!problems || problems->isEmpty()) return;
  SetStatusPanelText(0, "When Scrapwell last ended: " + QString(*problems).replace('\n', "; "));
  registry->DeleteValue(RegistryRoot::CurrentUser, kSettingsRegistryKey, kExitProblemsValue);
}

void TfrmMain::CloseAfterDialogs() {
  if (closed_) return;
  if (QWidget* dialog = QApplication::activeModalWidget()) {
    dialog->close();
    // Looked at again once the dialog's loop has ended and its command
    // returned; a dialog opened meanwhile is ended the same way.
    QTimer::singleShot(kDialogEndPollMs, this, [this] { CloseAfterDialogs(); });
    return;
  }
  close();
}

void TfrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && parts_.clip_list && !isMinimized() &&
      isVisible() && !closed_) {
    RunGuarded([this] { parts_.clip_list->ShowClipOnReturn(); });
  }
  // Minimising hides the window to the tray; where there is no tray it
  // stays minimised. Hidden from the event loop, after the change is done.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && !closed_ &&
      parts_.tray->TrayAvailable()) {
    QTimer::singleShot(0, this, [this] {
      if (isMinimized() && !closed_) parts_.tray->HideToTray();
    });
  }
}

}  // namespace scrapwell
