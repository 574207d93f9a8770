#include "mainwindow/tfrm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "capture/clipboard_capture.h"
#include "clips/busy_cursor.h"
#include "clips/clip_commands.h"
#include "clips/clip_session.h"
#include "dialogs/save_file_picker.h"
#include "dialogs/tfrm_cat_props.h"
#include "dialogs/tfrm_category_name.h"
#include "dialogs/tfrm_comments.h"
#include "dialogs/tfrm_move_clip.h"
#include "dialogs/tfrm_settings.h"
#include "mail/recipient_history.h"
#include "mainwindow/backup_commands.h"
#include "mainwindow/busy_window.h"
#include "mainwindow/capture_commands.h"
#include "mainwindow/category_pane.h"
#include "mainwindow/clip_editor.h"
#include "mainwindow/clip_entry_commands.h"
#include "mainwindow/clip_list.h"
#include "mainwindow/clip_list_model.h"
#include "mainwindow/clip_list_view.h"
#include "mainwindow/clip_spelling.h"
#include "mainwindow/clip_viewer.h"
#include "mainwindow/commands.h"
#include "mainwindow/email_commands.h"
#include "mainwindow/export_commands.h"
#include "mainwindow/focus_paste.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/options_commands.h"
#include "mainwindow/paste_commands.h"
#include "mainwindow/print_commands.h"
#include "mainwindow/rules_commands.h"
#include "mainwindow/screen_capture_commands.h"
#include "mainwindow/search_commands.h"
#include "mainwindow/status_panels.h"
#include "mainwindow/store_start.h"
#include "mainwindow/text_tools.h"
#include "mainwindow/theme_icon.h"
#include "mainwindow/tool_switches.h"
#include "mainwindow/tray.h"
#include "mainwindow/web_browser_tab.h"
#include "mainwindow/web_history.h"
#include "mainwindow/window_layout.h"
#include "paste/popup_placement.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "store/clip_records.h"
#include "store/purge.h"

namespace scrapwell {
namespace {

constexpr char kDefaultStatusText[] = "Press F1 for Help";
constexpr int kSplitterHandle = 3;
// How long after the start the search index is brought up to date: the
// window answers first.
constexpr int kSearchIndexDelayMs = 2000;

}  // namespace

TfrmMain::TfrmMain(ClipSession& session, QWidget* parent) : QMainWindow(parent), session_(session) {
  setObjectName("frmMain");
  setWindowTitle("Scrapwell");
  setWindowIcon(ProgramIcon());
  open_url_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  show_message_ = [this](const QString& text) {
    QMessageBox::information(this, "Scrapwell", text);
  };
  ask_yes_no_ = [this](const QString& question) {
    return QMessageBox::question(this, "Scrapwell", question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };

  commands_ = new CommandSet(this);
  BuildMainMenu(*this, *commands_);
  ToolBar1 = BuildMainToolBar(*this, *commands_);
  BuildPanes();
  StatusBar1 = statusBar();
  status_panels_ = new StatusPanels(StatusBar1, kDefaultStatusText);
  CatPop = BuildCategoryPopup(*this, *commands_);
  DetPop = BuildClipListPopup(*this, *commands_);
  ViewerPop = BuildViewerPopup(*this, *commands_);
  pop1 = BuildTrayPopup(*this, *commands_);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);

  BuildParts();
  ConnectParts();
  ConnectCommands();
  resize(813, 479);
}

// The parts go before the widgets they work on (live spelling, for one,
// still reads the editor's document as it goes).
TfrmMain::~TfrmMain() {
  delete web_tab_;
  delete print_commands_;
  delete screen_capture_commands_;
  delete export_commands_;
  delete search_commands_;
  delete clip_entry_commands_;
  delete email_commands_;
  delete options_commands_;
  delete backup_commands_;
  delete tray_;
  delete tool_switches_;
  delete capture_commands_;
  delete spelling_;
  delete text_tools_;
  delete viewer_;
  delete clip_list_;
  delete category_pane_;
}

Settings& TfrmMain::settings() { return session_.settings; }

ClipStore* TfrmMain::store() { return session_.store.get(); }

void TfrmMain::BuildPanes() {
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);

  etCategories = new QTreeWidget(Splitter1);
  etCategories->setObjectName("etCategories");

  Panel1 = new QWidget(Splitter1);
  Panel1->setObjectName("Panel1");
  auto* panel_layout = new QVBoxLayout(Panel1);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  HSplit = new QSplitter(Qt::Vertical, Panel1);
  HSplit->setObjectName("HSplit");
  HSplit->setHandleWidth(kSplitterHandle);
  HSplit->setChildrenCollapsible(false);
  panel_layout->addWidget(HSplit);

  // The clip list puts its model (columns included) on the view.
  lstDetails = new ClipListView(HSplit);
  lstDetails->setObjectName("lstDetails");
  lstDetails->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lstDetails, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { DetPop->popup(lstDetails->viewport()->mapToGlobal(at)); });

  tc1 = new QTabWidget(HSplit);
  tc1->setObjectName("tc1");
  for (const auto& [name, caption] : {std::pair{"tsClip", "Clip"}, {"tsComments", "Comments"}}) {
    auto* page = new QWidget(tc1);
    page->setObjectName(name);
    tc1->addTab(page, caption);
  }

  // Extra space goes to the viewer and the clip panel; the tree and the list
  // keep the sizes the user gave them.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  HSplit->setStretchFactor(0, 0);
  HSplit->setStretchFactor(1, 1);
  setCentralWidget(Splitter1);
}

// Each part gets the slice of services it works with, never the window.
void TfrmMain::BuildParts() {
  const auto show_message = [this](const QString& text) { show_message_(text); };
  CategoryPaneServices pane{session_,   state_,
                            *commands_, *etCategories,
                            *CatPop,    *menuBar()->findChild<QMenu*>("Categories1"),
                            *this,      show_message};
  pane.dialogs = CategoryDialogs{
      [this](const QString& name) { return TfrmCategoryName::Ask(this, name); },
      [this](const QString& purge_option) { return TfrmCatProps::Ask(this, purge_option); },
      [this](const QString& question) {
        return QMessageBox::warning(this, "Scrapwell", question,
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
      },
      [this](const QString& caption, QPoint at, const QRect& work_area,
             const std::function<void(QTreeWidget&)>& fill,
             const std::function<void(const QTreeWidgetItem&)>& chosen) {
        TfrmMoveClip picker(this, caption, fill, chosen);
        picker.move(TrayDialogPosition(at, picker.frameGeometry().size(), work_area));
        picker.exec();
      }};
  pane.write_back = [this] { viewer_->WriteBack(); };
  pane.reset_viewer = [this] { viewer_->ShowNoClipForNewCategory(); };
  pane.fill_clip_list = [this] { clip_list_->FillClipList(); };
  pane.clear_clip_list = [this] { clip_list_->Clear(); };
  pane.listed_category_id = [this] { return clip_list_->listed_category_id(); };
  pane.move_selected_clip_to = [this](qint64 category_id) {
    return clip_list_->MoveSelectedClipTo(category_id);
  };
  pane.status_text = [this](int panel) { return StatusPanelText(panel); };
  pane.set_status_text = [this](int panel, const QString& text) {
    SetStatusPanelText(panel, text);
  };
  pane.pointer_position = [] { return QCursor::pos(); };
  pane.work_area = [](QPoint at) {
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
  };
  category_pane_ = new CategoryPane(std::move(pane), this);
  ClipListServices list{session_,    state_,        capture_state_, *commands_,
                        *lstDetails, *etCategories, *DetPop};
  list.open_address = [this](const QUrl& url) {
    if (shell_) shell_->OpenUrl(url);
  };
  list.open_in_browser_tab = [this](const QUrl& url, bool to_front) {
    return web_tab_ && web_tab_->Navigate(url, to_front);
  };
  list.write_back_shown_clip = [this] { viewer_->WriteBack(); };
  clip_list_ = new ClipList(std::move(list), this);
  viewer_ = new ClipViewer({session_, state_, *commands_, *tc1, *ViewerPop, *this,
                            [this] { return clip_list_->SelectedClipId(); }},
                           this);
  const auto show_editor = [this] { viewer_->ShowClipTabAndFocusEditor(); };
  text_tools_ = new TextTools(
      {*viewer_->EditView, *commands_, *this, session_.data_folder, show_message, show_editor},
      this);
  spelling_ = new ClipSpelling(
      {*viewer_->EditView, *commands_, *this, session_.data_folder, show_message}, this);
  const auto main_window = [this] { return WindowId(winId()); };
  rules_commands_ = new RulesCommands(
      {session_, state_, *commands_, *clip_list_, *this,
       [this](QTreeWidget& copy) { category_pane_->CopyTreeInto(copy); },
       [this](QTreeWidget& copy, QTreeWidgetItem* parent) -> QTreeWidgetItem* {
         const QString name = TfrmCategoryName::Ask(copy.window(), QString());
         return name.isEmpty() ? nullptr : category_pane_->AddCategoryInCopy(copy, parent, name);
       },
       show_message, [this](const QString& text) { SetStatusPanelText(0, text); }},
      this);
  capture_commands_ = new CaptureCommands(
      {session_, capture_state_, *commands_, *Timer1, main_window,
       [this](const QString& title) { paste_commands_->PasteIntoWindow(title); },
       [this](const RuleInput& clip) { return rules_commands_->CaptureVerdict(clip); },
       &TfrmComments::Ask, [this] { return web_tab_ && web_tab_->Showing(); },
       [this] { return web_tab_ ? web_tab_->PageAddress() : QString(); }},
      this);
  paste_commands_ =
      new PasteCommands({session_, capture_state_, *commands_, *clip_list_, main_window,
                         [this](const QString& text) { SetStatusPanelText(0, text); }, *Timer1,
                         [this] { tray_->HideToTray(); }, [] { PasteIntoFocusWidget(); }},
                        this);
  tool_switches_ = new ToolSwitches(
      {session_, state_, *commands_, [this](int panel) { return StatusPanelText(panel); }}, this);
  tray_ = new Tray(
      {session_, state_, *commands_, *this, *pop1,
       [this](qint64 clip_id) { paste_commands_->CopyClip(clip_id); }, [this] { BringToFront(); }},
      this);
  backup_commands_ = new BackupCommands({session_, *commands_, show_message, &ReportError,
                                         [] { return QDateTime::currentDateTime(); }},
                                        this);
  OptionsCommandsServices options{session_, *commands_};
  options.registry = [this] { return registry_; };
  options.protection = [this] { return protection_; };
  options.executable_path = QCoreApplication::applicationFilePath();
  // A database beside the program (a portable install) stays there.
  options.data_folder_fixed = [this] {
    return shell_ && QFileInfo(session_.data_folder) == QFileInfo(shell_->ProgramFolder());
  };
  options.browser_available = [this] { return state_.browser_available; };
  options.suspend_global_hotkeys = [this] { paste_commands_->SuspendGlobalHotkeys(); };
  options.register_global_hotkeys = [this] { paste_commands_->RegisterGlobalHotkeys(); };
  options.database_moved = [this] { search_commands_->RestartIndex(); };
  options.reload_settings = [this] { LoadSettings(); };
  options.show_message = show_message;
  options.ask = [this](const OptionsChoices& current) {
    SettingsDialogServices dialog;
    dialog.show_message = [this](const QString& text) { show_message_(text); };
    dialog.delete_web_history = [this] {
      QFile::remove(QDir(session_.data_folder).filePath(kWebHistoryFile));
      if (web_tab_) web_tab_->ForgetAddresses();
    };
    dialog.delete_email_history = [this] {
      QFile::remove(QDir(session_.data_folder).filePath(kEmailHistoryFile));
    };
    dialog.spelling_options = [this](QWidget* owner) { spelling_->SpellingOptions(owner); };
    if (capture_platform_ && capture_platform_->sound) {
      dialog.play_sound = [this](const QString& path) { capture_platform_->sound->PlayFile(path); };
    }
    return TfrmSettings::Ask(this, current, std::move(dialog));
  };
  options_commands_ = new OptionsCommands(std::move(options), this);
  print_commands_ = new PrintCommands(
      {session_, *commands_, *this, [this] { return ShownClipOf(*viewer_); },
       [this] { return SelectedClipIds(*lstDetails->selectionModel(), clip_list_->model()); },
       [this](const QString& question) { return ask_yes_no_(question); }, show_message,
       [this] { return registry_; }},
      this);
  export_commands_ =
      new ExportCommands({*commands_, *clip_list_, *lstDetails,
                          [this](const QString& caption, const QStringList& filters) {
                            return pick_save_file_ ? pick_save_file_(caption, filters)
                                                   : PickSaveFile(this, caption, filters);
                          },
                          &ReportError},
                         this);
  EmailCommandsServices email{session_, *commands_, *viewer_, *this};
  email.selected_clip_type = [this]() -> std::optional<QString> {
    const int row = clip_list_->SelectedRow();
    if (row < 0) return std::nullopt;
    return clip_list_->model().Row(row).type;
  };
  email.show_message = show_message;
  email_commands_ = new EmailCommands(std::move(email), this);
  ClipEntryCommandsServices entry{session_,   capture_state_, state_,
                                  *commands_, *clip_list_,    *viewer_};
  entry.selected_clip_ids = [this] {
    return SelectedClipIds(*lstDetails->selectionModel(), clip_list_->model());
  };
  entry.ask_text = [this](const QString& caption, const QString& prompt,
                          const QString& initial) -> std::optional<QString> {
    if (input_box_) return input_box_(caption, prompt, initial);
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, initial, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
  };
  entry.pick_save_file = [this](const QString& caption, const QStringList& filters) {
    return pick_save_file_ ? pick_save_file_(caption, filters)
                           : PickSaveFile(this, caption, filters);
  };
  entry.copy_clip = [this](qint64 clip_id) { return paste_commands_->CopyClip(clip_id); };
  entry.status = [this](const QString& text) { SetStatusPanelText(0, text); };
  entry.show_error = &ReportError;
  clip_entry_commands_ = new ClipEntryCommands(std::move(entry), this);
  // The platform arrives with FormCreate, after the parts are built.
  screen_capture_commands_ = new ScreenCaptureCommands(
      {*commands_, capture_state_,
       [this] { return capture_platform_ ? capture_platform_->screen_grabber : nullptr; },
       [this] { return capture_platform_ ? capture_platform_->clipboard : nullptr; },
       [this] { tray_->HideToTray(); }, [this] { tray_->ShowFromTray(); }, &ReportError},
      this);
  SearchCommandsServices search{session_, state_, *commands_, *clip_list_, *this};
  search.current_category_id = [this] { return CurrentCategoryId(); };
  search.show_status = [this](int panel, const QString& text) {
    SetStatusPanelText(panel, text);
    StatusBar1->repaint();
  };
  search.show_comments_tab = [this] { tc1->setCurrentIndex(1); };
  search.show_message = show_message;
  search_commands_ = new SearchCommands(std::move(search), this);
}

void TfrmMain::ConnectParts() {
  connect(category_pane_, &CategoryPane::TreeReloaded, this, [this] {
    clip_list_->FillClipList();
    clip_list_->ShowFirstClip();
  });
  connect(category_pane_, &CategoryPane::ClipsDeleted, this,
          Guarded([this] { paste_commands_->RegisterClipHotkeys(); }));
  connect(clip_list_, &ClipList::ShowClipRequested, viewer_, &ClipViewer::ShowClip);
  connect(clip_list_, &ClipList::StatusText, this, &TfrmMain::SetStatusPanelText);
  connect(tool_switches_, &ToolSwitches::StatusText, this, &TfrmMain::SetStatusPanelText);
  connect(clip_list_, &ClipList::TrashHoldsClips, this, &TfrmMain::EnableEmptyTrash);
  connect(viewer_, &ClipViewer::ClipTypeChanged, this, [this](qint64 clip_id, const QString& type) {
    clip_list_->model().SetClipType(clip_id, type);
  });
  connect(viewer_, &ClipViewer::ClipLoaded, text_tools_, &TextTools::ForgetReformatUndo);
  connect(viewer_, &ClipViewer::FullPaneRequested, this, &TfrmMain::FullPane);
  // The clip list opens addresses the way the user chose in the options.
  viewer_->set_link_opener([this](const QString& address) { clip_list_->LaunchURL(address); });
  connect(capture_commands_, &CaptureCommands::AboutToCapture, this,
          Guarded([this] { viewer_->WriteBack(); }));
  connect(capture_commands_, &CaptureCommands::ClipStored, this, &TfrmMain::ShowCapturedClip);
  connect(capture_commands_, &CaptureCommands::ChangeCaptured, this,
          [this] { state_.last_shown_row = -1; });
  connect(capture_commands_, &CaptureCommands::Notice, this,
          [this](const QString& text) { SetStatusPanelText(0, text); });
  connect(paste_commands_, &PasteCommands::ShowMainWindowRequested, this,
          &TfrmMain::OnActivateMessage);
  connect(paste_commands_, &PasteCommands::FlashPasteTargetChanged, this,
          [this](const QString& text) { SetStatusPanelText(1, text); });
  connect(capture_commands_, &CaptureCommands::ChangeHandled, this, [this] {
    // Closed from the event loop, once the capture has unwound.
    if (close_after_capture_) QTimer::singleShot(0, this, [this] { close(); });
    close_after_capture_ = false;
  });
}

void TfrmMain::ConnectCommands() {
  using C = Command;
  const CommandSet& commands = *commands_;
  commands.OnTriggered(C::mnuExit, this, [this] { mnuExitClick(); });
  commands.OnTriggered(C::Refresh1, this, [this] { Refresh1Click(); });
  commands.OnTriggered({C::EmptyTrash1, C::tbEmptyTrash}, this, [this] { EmptyTrash1Click(); });
  commands.OnTriggered({C::HelpContents1, C::tbHelp}, this, [this] { HelpContents1Click(); });
  commands.OnTriggered(C::About1, this, [this] { About1Click(); });
  commands.OnTriggered(C::FullPaneView1, this, [this] { FullPane(); });
  auto* help_key = new QShortcut(QKeySequence::HelpContents, this);
  connect(help_key, &QShortcut::activated, this, Guarded([this] { HelpContents1Click(); }));
}

QString TfrmMain::StatusPanelText(int panel) const { return status_panels_->Text(panel); }

void TfrmMain::SetStatusPanelText(int panel, const QString& text) {
  status_panels_->SetText(panel, text);
}

void TfrmMain::SetSplashProgress(int percent) {
  if (splash_progress_) splash_progress_(percent);
}

// The order of start-up. Steps of parts that are not part of the program
// yet are named where they belong, so each arrives at its place.
void TfrmMain::FormCreate(const StartupServices& services) {
  registry_ = services.registry;
  shell_ = services.shell;
  protection_ = services.protection;
  splash_progress_ = services.splash_progress;
  capture_platform_ = services.capture_platform;
  paste_platform_ = services.paste_platform;
  help_file_ = services.help_file;

  session_.data_folder = services.resolve_data_folder();
  // Without a web view the viewer keeps "Clip" and "Comments" and every
  // browser step below is skipped. The view itself is made when the tab is
  // first used, so that no start waits for the web engine.
  email_commands_->set_make_transport(services.make_smtp_transport);
  state_.browser_available = static_cast<bool>(services.make_web_view);
  if (state_.browser_available) BuildWebBrowserTab(services.make_web_view);
  // A store that is locked is waited for; a damaged one is never written.
  // The window opens either way, and the steps that need the store follow
  // when it opens.
  store_start_ = new StoreStart({session_, services.upgrade_progress, ask_yes_no_,
                                 [this](const QString& note) { SetStatusPanelText(0, note); }},
                                this);
  connect(store_start_, &StoreStart::Opened, this, [this] {
    StartWithStore();
    FormShow();
  });
  if (store_start_->Open()) StartWithStore();
}

void TfrmMain::StartWithStore() {
  // The payload connection opens itself at its first statement.
  LoadSettings();
  // Attached before the purge, so that clips purged leave the index in the
  // same transaction; filled in the background once the window is up.
  search_commands_->StartIndex(kSearchIndexDelayMs);
  // A Qt window is not mapped before show(), so it need not be parked off
  // screen while the layout is applied. The tray icon appears at the first
  // activation.
  capture_state_.self_write = false;
  if (session_.settings.StartMin != "1") {
    ApplyWindowLayout();
    viewer_->RePosition();
  }
  SetSplashProgress(10);
  // A read-only store is only read: no purge, nothing captured.
  if (!session_.store->read_only()) PurgeClips(*session_.store, QDateTime::currentDateTime());
  category_pane_->LoadCategoryTree();
  // Capture starts after the category tree is loaded, so that new clips find
  // their category, and before anything else can write the clipboard.
  capture_commands_->Start(capture_platform_, registry_);
  // The hint handler is event(); the activation handler is live from here on.
  message_handler_installed_ = true;
  // The settings' hotkeys, then the clips' own.
  paste_commands_->Start(paste_platform_);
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
  if (web_tab_) web_tab_->Start();
  capture_state_.copy_counter = 0;
  // Empty Trash starts disabled and is enabled when the Trash holds clips.
  if (TrashHasClips(*session_.store, session_.categories.trash_cat_id.toLongLong())) {
    EnableEmptyTrash(true);
  }
  if (session_.store->GetSetting("ExpandOnStart") == "True") etCategories->expandAll();
}

void TfrmMain::BuildWebBrowserTab(WebViewFactory make_view) {
  web_tab_ = new WebBrowserTab(
      {state_, *commands_, *tc1, *ViewerPop, session_.data_folder, std::move(make_view),
       [this] {
         const int row = clip_list_->SelectedRow();
         return row < 0 ? QString() : clip_list_->model().Row(row).url;
       }},
      this);
  connect(viewer_, &ClipViewer::ShowHtmlRequested, web_tab_, &WebBrowserTab::ShowHtml);
  connect(viewer_, &ClipViewer::BrowserCopyRequested, web_tab_, &WebBrowserTab::CopySelection);
  connect(web_tab_, &WebBrowserTab::FullPaneRequested, this, &TfrmMain::FullPane);
  connect(web_tab_, &WebBrowserTab::Unavailable, this, [this](const QString& reason) {
    // As if the program had no tab: addresses open through the desktop.
    session_.settings.URLLaunch = 0;
    commands_->SetEnabled({Command::mnuViewHTML, Command::popViewHTML}, false);
    SetStatusPanelText(0, "The web browser could not be started: " + reason);
  });
}

void TfrmMain::LoadSettings() {
  scrapwell::LoadSettings(*session_.store, *registry_, protection_, state_.browser_available,
                          session_.settings);
  ApplySettingsToControls();
}

void TfrmMain::ApplySettingsToControls() {
  const Settings& settings = session_.settings;
  lstDetails->setFont(QFont(settings.ClipListFont, settings.SizeClipListFont));
  etCategories->setFont(QFont(settings.CatFont, settings.SizeCatFont));
  tool_switches_->LoadFlashPaste();
  capture_state_.capture_on = !settings.capture_off;
  commands_->SetChecked(Command::mnuCapOn, capture_state_.capture_on);
  viewer_->ApplySettings();
  spelling_->SetLiveSpelling(settings.LiveSpellingOn());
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
  if (!category_pane_->SelectDefaultCategory()) clip_list_->FillClipList();
  clip_list_->ShowFirstClip();
}

qint64 TfrmMain::CurrentCategoryId() const { return category_pane_->CurrentCategoryId(); }

qint64 TfrmMain::SelectedClipId() const { return clip_list_->SelectedClipId(); }

void TfrmMain::EmptyTrash1Click() {
  if (!session_.store) return;
  const qint64 trash_id = session_.categories.trash_cat_id.toLongLong();
  if (!EmptyTrash(*session_.store, trash_id, ask_yes_no_)) return;
  if (CurrentCategoryId() == trash_id) clip_list_->Clear();
  EnableEmptyTrash(false);
}

void TfrmMain::EnableEmptyTrash(bool enabled) {
  commands_->SetEnabled({Command::EmptyTrash1, Command::tbEmptyTrash}, enabled);
}

void TfrmMain::FormActivate() {
  if (!state_.first_activation || closed_) return;
  if (session_.settings.StartMin == "1") {
    ApplyWindowLayout();
    viewer_->RePosition();
  }
  tray_->ShowIcon();
  state_.first_activation = false;
  clip_list_->lstDetailsClick();
}

void TfrmMain::FormCloseQuery() {
  message_handler_installed_ = false;
  if (store_start_) store_start_->Stop();
  // No change is captured from here on.
  capture_commands_->Stop();
  Timer1->stop();
  viewer_->WriteBack();  // the close does not move the focus out of the editor
  state_.list_quiet = true;
  paste_commands_->Stop();
  if (!session_.store || session_.store->read_only()) return;
  category_pane_->SaveCategoryTree();
  // The normal layout is the one saved.
  if (state_.full_pane_view) FullPane();
  SaveWindowLayout();
  QFile::remove(QDir(session_.data_folder).filePath(kReformatUndoFile));
  SaveStartCount(*session_.store, session_.settings);
  // A password an earlier version kept in clear is stored protected now.
  Settings& settings = session_.settings;
  if (settings.smtppass_needs_protection &&
      StoreSmtpPassword(*session_.store, protection_, settings.smtppass)) {
    settings.smtppass_needs_protection = false;
  }
  backup_commands_->BackupAtExit();
}

void TfrmMain::FormClose() {
  // (the editor's drop target: with the editor)
  // The index's background pass works on the store: it ends first.
  search_commands_->StopIndex();
  session_.store.reset();
}

void TfrmMain::OnActivateMessage() {
  if (!message_handler_installed_ || closed_) return;
  tray_->ShowFromTray();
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
  tray_->HideToTray();
}

void TfrmMain::mnuExitClick() { close(); }

void TfrmMain::Refresh1Click() {
  if (!session_.store) return;
  // The menu and F5 leave the focus in the editor; its edits go first.
  viewer_->WriteBack();
  BusyWindow busy(this);
  category_pane_->SaveCategoryTree();
  category_pane_->LoadCategoryTree();
  FormShow();
}

void TfrmMain::HelpContents1Click() {
  if (QFile::exists(help_file_) && open_url_(QUrl::fromLocalFile(help_file_))) return;
  SetStatusPanelText(0,
                     QString("Help file not found: %1").arg(QDir::toNativeSeparators(help_file_)));
}

QString TfrmMain::AboutText() const {
  return QString("Scrapwell %1\n\nClipboard manager.\n\nStarts: %2\nCopies made in this run: %3")
      .arg(QApplication::applicationVersion())
      .arg(session_.settings.start_count)
      .arg(capture_state_.copy_counter);
}

void TfrmMain::About1Click() { QMessageBox::about(this, "About Scrapwell", AboutText()); }

void TfrmMain::FullPane() {
  setUpdatesEnabled(false);
  const WindowLayoutControls controls{*this, *Splitter1, *HSplit, *lstDetails};
  if (!state_.full_pane_view) {
    EnterFullPane(controls, *etCategories, &remembered_panes_);
  } else {
    LeaveFullPane(controls, *etCategories, remembered_panes_);
  }
  state_.full_pane_view = !state_.full_pane_view;
  commands_->SetChecked(Command::FullPaneView1, state_.full_pane_view);
  setUpdatesEnabled(true);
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
  if (clip_list_ && !isMinimized()) RunGuarded([this] { clip_list_->ShowClipOnReturn(); });
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // With "CloseButton" on, the close button (the only close the window
  // manager sends) hides the window, also during a capture; "Exit", the
  // session's end and a termination signal close it from the program and
  // always end it.
  if (!closed_ && event->spontaneous() && session_.settings.CloseButton == "1") {
    event->ignore();
    RunGuarded([this] { tray_->HideToTray(); });
    return;
  }
  // A capture may let waiting events run (a termination signal among them);
  // the store and the capture must not go while it is under way, so the
  // close waits for its end.
  if (!closed_ && capture_commands_->Capturing()) {
    event->ignore();
    close_after_capture_ = true;
    return;
  }
  event->accept();
  if (closed_) return;
  closed_ = true;
  // The close goes through even when saving fails: the error is shown after
  // the connections are closed.
  std::exception_ptr failure;
  try {
    FormCloseQuery();
  } catch (...) {
    failure = std::current_exception();
  }
  FormClose();
  emit Closed();
  if (failure) RunGuarded([&] { std::rethrow_exception(failure); });
}

void TfrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && clip_list_ && !isMinimized() && isVisible() &&
      !closed_) {
    RunGuarded([this] { clip_list_->ShowClipOnReturn(); });
  }
  // Minimising hides the window to the tray; where there is no tray it
  // stays minimised. Hidden from the event loop, after the change is done.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && !closed_ &&
      tray_->TrayAvailable()) {
    QTimer::singleShot(0, this, [this] {
      if (isMinimized() && !closed_) tray_->HideToTray();
    });
  }
}

// A new clip of the category on screen goes on top of the clip list.
void TfrmMain::ShowCapturedClip(const CaptureOutcome& outcome) {
  // Search hits stay as they are; a capture joins the category it lists.
  if (outcome.clip.category_id != clip_list_->listed_category_id()) return;
  // A copy made in the browser tab leaves that tab in front.
  const bool browsing = web_tab_ && web_tab_->Showing();
  if (outcome.payload_in_text_buffer) viewer_->ExpectCapturedClip(outcome.added.clip_id);
  // Out of sight: minimised, or hidden after it was shown (to the tray). A
  // window never shown yet (started to the tray, or driven without a
  // screen) shows the clip as it comes.
  const bool in_sight = !isMinimized() && !(shown_once_ && isHidden());
  clip_list_->ShowCapturedClip(outcome.added.clip_id, outcome.added.inserted, in_sight);
  viewer_->ExpectCapturedClip(0);
  if (browsing) web_tab_->BringToFront();
}

}  // namespace scrapwell
