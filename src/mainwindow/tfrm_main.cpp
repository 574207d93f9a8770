#include "mainwindow/tfrm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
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
#include "clips/clip_commands.h"
#include "mainwindow/category_tree_widget.h"
#include "mainwindow/clip_list.h"
#include "mainwindow/clip_list_model.h"
#include "mainwindow/clip_list_view.h"
#include "mainwindow/clip_viewer.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/theme_icon.h"
#include "picture/image_cache.h"
#include "richtext/edit_cache.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/purge.h"
#include "store/schema.h"
#include "store/welcome_document.h"

namespace scrapwell {
namespace {

constexpr char kDefaultStatusText[] = "Press F1 for Help";
constexpr int kClipColumns = 7;
constexpr int kDefaultColumnWidths[kClipColumns] = {200, 50, 75, 100, 50, 200, 50};
constexpr int kHSplitHandle = 3;
// Without a stored list height the viewer starts 190 pixels below the top of
// its panel.
constexpr int kDefaultViewerTop = 190;
constexpr int kDefaultTreeWidth = 105;

// Restores the override cursor and drawing even when a step throws.
class BusyWindow {
 public:
  explicit BusyWindow(QWidget* window) : window_(window) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window_->setUpdatesEnabled(false);
  }
  ~BusyWindow() {
    window_->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
  }

 private:
  QWidget* window_;
};

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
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
  edit_cache_ = std::make_unique<EditCache>();
  image_cache_ = std::make_unique<ImageCache>();

  BuildMainMenu(*this);
  ToolBar1 = BuildMainToolBar(*this);
  BuildPanes();
  BuildStatusBar();
  CatPop = BuildCategoryPopup(*this);
  DetPop = BuildClipListPopup(*this);
  ViewerPop = new QMenu(this);
  ViewerPop->setObjectName("ViewerPop");
  // The viewer fills the tabs and the pop-up menu.
  viewer_ = std::make_unique<ClipViewer>(*this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);

  ConnectCommands();
  clip_list_ = new ClipList(*this);
  connect(viewer_.get(), &ClipViewer::ClipTypeChanged, this,
          [this](qint64 clip_id, const QString& type) {
            clip_list_->model().SetClipType(clip_id, type);
          });
  resize(813, 479);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::BuildPanes() {
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);

  etCategories = new QTreeWidget(Splitter1);
  etCategories->setObjectName("etCategories");
  etCategories->setHeaderHidden(true);
  SetUpCategoryTreeWidget(etCategories);
  etCategories->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(etCategories, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { CatPop->popup(etCategories->viewport()->mapToGlobal(at)); });

  Panel1 = new QWidget(Splitter1);
  Panel1->setObjectName("Panel1");
  auto* panel_layout = new QVBoxLayout(Panel1);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  HSplit = new QSplitter(Qt::Vertical, Panel1);
  HSplit->setObjectName("HSplit");
  HSplit->setHandleWidth(kHSplitHandle);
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

void TfrmMain::BuildStatusBar() {
  StatusBar1 = statusBar();
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(true);
  const int widths[] = {200, 200, 322};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(StatusBar1);
    panel->setObjectName(QString("StatusPanel%1").arg(i + 1));
    panel->setMinimumWidth(widths[i]);
    panel->setFrameShape(QFrame::StyledPanel);
    if (i == 2) panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBar1->addWidget(panel, i == 2 ? 1 : 0);
    status_panels_.append(panel);
  }
  status_panels_[0]->setText(kDefaultStatusText);
}

void TfrmMain::ConnectCommands() {
  connect(Action("mnuExit"), &QAction::triggered, this, &TfrmMain::mnuExitClick);
  connect(Action("Refresh1"), &QAction::triggered, this, &TfrmMain::Refresh1Click);
  connect(Action("SetasDefault1"), &QAction::triggered, this, &TfrmMain::SetasDefault1Click);
  connect(Action("EmptyTrash1"), &QAction::triggered, this, &TfrmMain::EmptyTrash1Click);
  connect(Action("tbEmptyTrash"), &QAction::triggered, this, &TfrmMain::EmptyTrash1Click);
  connect(Action("HelpContents1"), &QAction::triggered, this, &TfrmMain::HelpContents1Click);
  connect(Action("tbHelp"), &QAction::triggered, this, &TfrmMain::HelpContents1Click);
  connect(Action("About1"), &QAction::triggered, this, &TfrmMain::About1Click);
  connect(Action("mnuCapOn"), &QAction::triggered, this, &TfrmMain::mnuCapOnClick);
  connect(Action("mnuAppend"), &QAction::triggered, this, &TfrmMain::mnuAppendClick);
  connect(Action("ReconnecttoClipboardChain1"), &QAction::triggered, this,
          &TfrmMain::ReconnecttoClipboardChain1Click);
  auto* help_key = new QShortcut(QKeySequence::HelpContents, this);
  connect(help_key, &QShortcut::activated, this, &TfrmMain::HelpContents1Click);
}

QAction* TfrmMain::Action(const QString& name) const { return findChild<QAction*>(name); }

QString TfrmMain::StatusPanelText(int panel) const { return status_panels_[panel]->text(); }

void TfrmMain::SetStatusPanelText(int panel, const QString& text) {
  status_panels_[panel]->setText(text);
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

  state_.data_folder = services.resolve_data_folder();
  // The web browser tab: not available, so the viewer keeps "Clip" and
  // "Comments" and every browser step below is skipped.
  state_.browser_available = false;
  // The payload connection opens itself at its first statement.
  store_ = std::make_unique<ClipStore>(QDir(state_.data_folder).filePath("scrapwell.db3"));
  CreateOrUpgradeSchema(*store_, services.upgrade_progress);
  LoadSettings();
  help_file_ = services.help_file;
  // (editor toolbar's font-size box: with the clip editor)
  // A Qt window is not mapped before show(), so it need not be parked off
  // screen while the layout is applied.
  // (tray icon hidden until the first activation: with the tray)
  state_.self_write = false;
  if (settings_.StartMin != "1") {
    ApplyWindowLayout();
    viewer_->RePosition();
  }
  SetSplashProgress(10);
  PurgeClips(*store_, QDateTime::currentDateTime());
  LoadCategoryTree();
  StartCapture(services.capture_platform);
  // The hint handler is event(); the activation handler is live from here on.
  message_handler_installed_ = true;
  // (per-clip hotkeys: with hotkeys)
  state_.first_activation = true;
  state_.list_quiet = false;
  state_.clip_dragging = false;
  SetSplashProgress(90);
  // The editor's own text drag and drop is all it takes; no other drop
  // target is attached to it.
  state_.full_pane_view = false;
  // (editor toolbar's font-name box: with the clip editor)
  SetSplashProgress(100);
  // (browser address history and start page: with the browser tab)
  state_.copy_counter = 0;
  // Empty Trash starts disabled and is enabled when the Trash holds clips.
  if (TrashHasClips(*store_, categories_.trash_cat_id.toLongLong())) EnableEmptyTrash(true);
  if (store_->GetSetting("ExpandOnStart") == "True") etCategories->expandAll();
}

void TfrmMain::LoadSettings() {
  scrapwell::LoadSettings(*store_, *registry_, protection_, state_.browser_available, settings_);
  ApplySettingsToControls();
}

void TfrmMain::ApplySettingsToControls() {
  lstDetails->setFont(QFont(settings_.ClipListFont, settings_.SizeClipListFont));
  etCategories->setFont(QFont(settings_.CatFont, settings_.SizeCatFont));
  state_.flash_paste = settings_.flash_paste;
  Action("mnuFlashPaste")->setChecked(settings_.flash_paste);
  SetStatusPanelText(1, settings_.flash_paste ? "FlashPaste On" : "FlashPaste Off");
  state_.capture_on = !settings_.capture_off;
  Action("mnuCapOn")->setChecked(state_.capture_on);
  viewer_->ApplySettings();
}

int TfrmMain::LayoutSetting(const QString& name, int default_value) const {
  bool ok = false;
  const int value = store_->GetSetting(name).toInt(&ok);
  return ok ? value : default_value;
}

void TfrmMain::ApplyWindowLayout() {
  resize(LayoutSetting("Width", 640), LayoutSetting("Height", 480));
  // Without a stored position the window manager places the window.
  const bool has_top = !store_->GetSetting("Top").isEmpty();
  const bool has_left = !store_->GetSetting("Left").isEmpty();
  if (has_top || has_left) move(LayoutSetting("Left", x()), LayoutSetting("Top", y()));

  const int list_height = LayoutSetting("HSplit", kDefaultViewerTop - kHSplitHandle);
  const int tree_width = LayoutSetting("VSplit", kDefaultTreeWidth);
  // The splitters hand the rest of their space to the viewer and the clip
  // panel, so only the first pane's size matters here.
  HSplit->setSizes({list_height, qMax(1, HSplit->height() - list_height)});
  Splitter1->setSizes({tree_width, qMax(1, Splitter1->width() - tree_width)});

  for (int column = 0; column < kClipColumns; ++column) {
    lstDetails->header()->resizeSection(
        column, LayoutSetting(QString("Col%1").arg(column), kDefaultColumnWidths[column]));
  }
}

void TfrmMain::SaveWindowLayout() {
  store_->SetSetting("Top", QString::number(y()));
  store_->SetSetting("Left", QString::number(x()));
  store_->SetSetting("Height", QString::number(height()));
  store_->SetSetting("Width", QString::number(width()));
  store_->SetSetting("HSplit", QString::number(HSplit->sizes().value(0)));
  store_->SetSetting("VSplit", QString::number(Splitter1->sizes().value(0)));
  for (int column = 0; column < kClipColumns; ++column) {
    store_->SetSetting(QString("Col%1").arg(column),
                       QString::number(lstDetails->header()->sectionSize(column)));
  }
}

void TfrmMain::FormShow() {
  if (categories_.default_cat_id.isEmpty()) return;
  if (QTreeWidgetItem* item =
          FindCategoryItem(etCategories, categories_.default_cat_id.toLongLong())) {
    // Selecting another node fills the list; the same node does not.
    if (etCategories->currentItem() == item) clip_list_->FillClipList();
    etCategories->setCurrentItem(item);
  }
  clip_list_->ShowFirstClip();
}

void TfrmMain::LoadCategoryTree() {
  categories_ = LoadCategoryTreeModel(*store_);
  ShowCategoryTree(etCategories, categories_.tree);
  // At start no category is current yet; later loads keep showing one.
  if (etCategories->currentItem()) {
    clip_list_->FillClipList();
    clip_list_->ShowFirstClip();
  }
  if (categories_.first_run) {
    StoreWelcomeClip();
    categories_.first_run = false;
  }
  if (categories_.default_cat_id == "0") {
    show_message_("You do not appear to have a default category, please create one.");
  }
}

void TfrmMain::SaveCategoryTree() {
  categories_.tree = CategoryTreeFromWidget(etCategories);
  store_->SaveCategoryTree(SerializeCategoryTree(categories_.tree));
}

// The first clip of a new database: the welcome document, kept as its RTF
// source so the viewer shows it formatted. The text buffer is still in its
// plain mode at start, so the document passes through unchanged.
void TfrmMain::StoreWelcomeClip() {
  const QString document = QString::fromLatin1(WelcomeDocument());
  edit_cache_->SetMode(EditCache::Mode::kPlain);
  edit_cache_->SetText(document);
  NewClip welcome;
  welcome.name = kWelcomeClipName;
  welcome.size = document.size();
  welcome.category_id = categories_.default_cat_id.toLongLong();
  welcome.type = kClipTypeText;
  welcome.window = "Scrapwell";
  AddClip(*store_, *edit_cache_, *image_cache_, welcome, /*append_mode=*/false, {});
}

qint64 TfrmMain::CurrentCategoryId() const { return CategoryIdOf(etCategories->currentItem()); }

qint64 TfrmMain::SelectedClipId() const { return clip_list_->SelectedClipId(); }

void TfrmMain::ShowSelectedClip() { viewer_->ShowSelectedClip(); }

void TfrmMain::SetasDefault1Click() {
  const qint64 id = CurrentCategoryId();
  const qint64 old_default = categories_.default_cat_id.toLongLong();
  if (!SetDefaultCategory(*store_, categories_, id)) {
    show_message_("Root or trash category cannot be default category.");
    return;
  }
  // The tree control shows the icons; the snapshot follows at the next save.
  if (QTreeWidgetItem* old_item = FindCategoryItem(etCategories, old_default);
      old_item && old_default != 0) {
    SetCategoryIcon(old_item, kCategoryIcon);
  }
  if (QTreeWidgetItem* new_item = FindCategoryItem(etCategories, id)) {
    SetCategoryIcon(new_item, kDefaultCategoryIcon);
  }
}

void TfrmMain::EmptyTrash1Click() {
  const qint64 trash_id = categories_.trash_cat_id.toLongLong();
  if (!EmptyTrash(*store_, trash_id, ask_yes_no_)) return;
  if (CurrentCategoryId() == trash_id) clip_list_->Clear();
  EnableEmptyTrash(false);
}

void TfrmMain::EnableEmptyTrash(bool enabled) {
  Action("EmptyTrash1")->setEnabled(enabled);
  Action("tbEmptyTrash")->setEnabled(enabled);
}

void TfrmMain::FormActivate() {
  if (!state_.first_activation || closed_) return;
  if (settings_.StartMin == "1") {
    // (hide to the tray first: with the tray; until then the window stays up)
    ApplyWindowLayout();
    viewer_->RePosition();
  }
  // (tray icon shown: with the tray)
  state_.first_activation = false;
  clip_list_->lstDetailsClick();
}

void TfrmMain::FormCloseQuery() {
  message_handler_installed_ = false;
  // No change is captured from here on.
  if (capture_) capture_->Stop();
  capture_.reset();
  Timer1->stop();
  state_.list_quiet = true;
  // (unregister hotkeys: with hotkeys)
  if (!store_) return;
  SaveCategoryTree();
  // The normal layout is the one saved.
  if (state_.full_pane_view) viewer_->FullPane();
  SaveWindowLayout();
  QFile::remove(QDir(state_.data_folder).filePath("bak.tmp"));
  SaveStartCount(*store_, settings_);
  // A password an earlier version kept in clear is stored protected now.
  if (settings_.smtppass_needs_protection &&
      StoreSmtpPassword(*store_, protection_, settings_.smtppass)) {
    settings_.smtppass_needs_protection = false;
  }
  // (backup at exit: with backups)
}

void TfrmMain::FormClose() {
  // (hotkey atoms and the editor's drop target: with hotkeys and the editor)
  store_.reset();
}

void TfrmMain::OnActivateMessage() {
  if (!message_handler_installed_ || closed_) return;
  if (isMinimized()) showNormal();
  show();
  setVisible(true);
  raise();
  activateWindow();
  state_.hidden = false;
}

void TfrmMain::mnuExitClick() { close(); }

void TfrmMain::Refresh1Click() {
  BusyWindow busy(this);
  SaveCategoryTree();
  LoadCategoryTree();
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
      .arg(settings_.start_count)
      .arg(state_.copy_counter);
}

void TfrmMain::About1Click() { QMessageBox::about(this, "About Scrapwell", AboutText()); }

bool TfrmMain::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // The long part of the hint under the mouse; where nothing has one, the
    // window's own hint.
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    SetStatusPanelText(0, tip.isEmpty() ? kDefaultStatusText : tip);
    return true;
  }
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QMainWindow::event(event);
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_once_) {
    shown_once_ = true;
    FormShow();
  }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Until the tray exists, the close button ends the program like "Exit".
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
  if (failure) std::rethrow_exception(failure);
}

// Capture starts after the category tree is loaded, so that new clips find
// their category, and before anything else can write the clipboard.
void TfrmMain::StartCapture(const CapturePlatform* platform) {
  bool chain = false;
  if (platform && platform->monitor && platform->clipboard && platform->windows && registry_) {
    ClipboardCapture::Window window{state_,        settings_,  *store_, *edit_cache_,
                                    *image_cache_, *registry_, *Timer1};
    // The application window of other systems is this main window here.
    window.main_window = [this] { return WindowId(winId()); };
    // (the web browser tab's visibility and page address: with the browser tab)
    window.browser_visible = [] { return false; };
    window.default_cat_id = [this] { return categories_.default_cat_id.toLongLong(); };
    window.stored = [this](const CaptureOutcome& outcome) { ShowCapturedClip(outcome); };
    window.process_events = [] { QCoreApplication::processEvents(); };
    capture_ = std::make_unique<ClipboardCapture>(*platform, std::move(window));
    chain = capture_->Start() == NotificationMode::kChain;
    Timer1->start();
  }
  // Reconnecting has a meaning only in a viewer chain.
  Action("ReconnecttoClipboardChain1")->setVisible(chain);
  Action("ReconnectSeparator1")->setVisible(chain);
}

// A new clip of the category on screen goes on top of the clip list.
void TfrmMain::ShowCapturedClip(const CaptureOutcome& outcome) {
  if (outcome.clip.category_id != CurrentCategoryId()) return;
  // Appended text went into a clip that is listed already.
  if (outcome.added.inserted) {
    clip_list_->InsertClipAtTop(outcome.added.clip_id);
    clip_list_->DeselectAllClips();
  }
  // (with the web browser tab showing, the new clip's page loads there: with
  // the browser tab)
  // The viewer reloads even when the top row was shown before (appended text).
  state_.last_shown_row = -1;
  clip_list_->DeselectAllClips();
  clip_list_->ShowFirstClip();
}

void TfrmMain::mnuCapOnClick() {
  SetCaptureSwitch(state_, *store_, !state_.capture_on);
  // The tray menu's item shows the same switch.
  for (const char* name : {"mnuCapOn", "popCapOn"}) {
    if (QAction* item = Action(name)) item->setChecked(state_.capture_on);
  }
}

void TfrmMain::mnuAppendClick() {
  state_.append_mode = !state_.append_mode;
  Action("mnuAppend")->setChecked(state_.append_mode);
}

void TfrmMain::ReconnecttoClipboardChain1Click() {
  if (capture_) capture_->Reconnect();
}

}  // namespace scrapwell
