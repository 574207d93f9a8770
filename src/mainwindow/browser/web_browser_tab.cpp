#include "mainwindow/browser/web_browser_tab.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "clips/busy_cursor.h"
#include "mainwindow/browser/web_address_box.h"
#include "mainwindow/browser/web_history.h"
#include "mainwindow/browser/welcome_page.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/common/theme_icon.h"
#include "mainwindow/common/web_address.h"

namespace scrapwell {

WebBrowserTab::WebBrowserTab(WebBrowserTabServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  setObjectName("WebBrowserTab");
  page_ = new QWidget(&s_.tabs);
  page_->setObjectName("tsWebBrowser");
  auto* layout = new QVBoxLayout(page_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  s_.tabs.addTab(page_, "Web Browser");
  connect(&s_.tabs, &QTabWidget::currentChanged, this, &WebBrowserTab::OnTabChanged);
}

WebBrowserTab::~WebBrowserTab() = default;

void WebBrowserTab::Start() { WriteWelcomePageIfMissing(s_.data_folder); }

QString WebBrowserTab::HistoryPath() const {
  return QDir(s_.data_folder).filePath(kWebHistoryFile);
}

bool WebBrowserTab::Showing() const { return page_ && s_.tabs.currentWidget() == page_; }

// The user brought the tab to the front for the first time: it opens with
// the welcome page, ready for an address to be typed.
void WebBrowserTab::OnTabChanged(int index) {
  if (!page_ || Created() || s_.tabs.widget(index) != page_) return;
  if (!EnsureCreated()) return;
  view_->Navigate(QUrl::fromLocalFile(WriteWelcomePageIfMissing(s_.data_folder)));
  // Once the tab change is over: the tab bar takes the focus at its end.
  QTimer::singleShot(0, cboURL, [box = cboURL] { box->setFocus(); });
}

bool WebBrowserTab::EnsureCreated() {
  if (view_) return true;
  if (!page_) return false;
  WebViewEvents events;
  events.status_text_changed = [this](const QString& text) { WebBrowser1StatusTextChange(text); };
  events.navigate_complete = [this](const QUrl& url, bool ok) {
    WebBrowser1NavigateComplete2(url, ok);
  };
  events.context_menu_requested = [this](const QPoint& at) { s_.popup.popup(at); };
  QString error;
  {
    // The first view starts the web engine: most of a second.
    BusyCursor busy;
    if (s_.make_view) view_ = s_.make_view(page_, events, &error);
  }
  if (!view_) {
    // Gone before the tab is taken out, which changes the tab in front.
    QWidget* page = page_;
    page_ = nullptr;
    s_.state.browser_available = false;
    s_.tabs.removeTab(s_.tabs.indexOf(page));
    page->deleteLater();
    emit Unavailable(error);
    return false;
  }
  BuildBars();
  auto* layout = static_cast<QVBoxLayout*>(page_->layout());
  layout->addWidget(webbar);
  layout->addWidget(view_->widget(), 1);
  layout->addWidget(WebStatus);
  cboURL->SetAddresses(ReadWebHistory(HistoryPath()));
  return true;
}

QAction* WebBrowserTab::AddButton(const char* name, const char* caption, const char* icon) {
  QAction* button = webbar->addAction(ThemeIcon(icon), caption);
  button->setObjectName(name);
  return button;
}

void WebBrowserTab::BuildBars() {
  webbar = new QToolBar("Web Browser toolbar", page_);
  webbar->setObjectName("webbar");
  webbar->setIconSize(QSize(16, 16));
  webbar->setMovable(false);
  LaunchLocal = AddButton("LaunchLocal", "Launch Clip URL", "web-browser");
  tbWBBack = AddButton("tbWBBack", "Back", "go-previous");
  tbWBForward = AddButton("tbWBForward", "Forward", "go-next");
  cboURL = new WebAddressBox(webbar);
  webbar->addWidget(cboURL);
  tbStop = AddButton("tbStop", "Stop", "process-stop");
  tbWBReload = AddButton("tbWBReload", "Refresh", "view-refresh");
  tbWBFullView = AddButton("tbWBFullView", "Toggle full view", "view-fullscreen");
  WebStatus = new QStatusBar(page_);
  WebStatus->setObjectName("WebStatus");
  WebStatus->setSizeGripEnabled(false);

  // "Launch Clip URL" is there for the same clips as "&Launch URL".
  const QAction& launch_url = s_.commands[Command::mnuLaunchURL];
  LaunchLocal->setEnabled(launch_url.isEnabled());
  connect(&launch_url, &QAction::changed, LaunchLocal,
          [this, &launch_url] { LaunchLocal->setEnabled(launch_url.isEnabled()); });
  connect(LaunchLocal, &QAction::triggered, this, &WebBrowserTab::LaunchLocalClick);
  connect(tbWBBack, &QAction::triggered, this, &WebBrowserTab::tbWBBackClick);
  connect(tbWBForward, &QAction::triggered, this, &WebBrowserTab::tbWBForwardClick);
  connect(tbStop, &QAction::triggered, this, &WebBrowserTab::tbStopClick);
  connect(tbWBReload, &QAction::triggered, this, &WebBrowserTab::tbWBReloadClick);
  connect(tbWBFullView, &QAction::triggered, this, &WebBrowserTab::FullPaneRequested);
  connect(cboURL, &WebAddressBox::NavigateRequested, this, &WebBrowserTab::GoTo);
}

void WebBrowserTab::BringToFront() {
  if (EnsureCreated()) s_.tabs.setCurrentWidget(page_);
}

bool WebBrowserTab::Navigate(const QUrl& url, bool to_front) {
  if (!EnsureCreated()) return false;
  view_->Navigate(url);
  if (to_front) BringToFront();
  return true;
}

void WebBrowserTab::ShowHtml(const QString& html) {
  if (!EnsureCreated()) return;
  view_->ShowHtml(html);
  BringToFront();
}

QString WebBrowserTab::PageAddress() const {
  if (!view_) return QString();
  const QUrl url = view_->Location();
  return KeptInWebHistory(url) ? url.toString() : QString();
}

void WebBrowserTab::CopySelection() {
  if (view_) view_->CopySelection();
}

void WebBrowserTab::ForgetAddresses() {
  if (cboURL) cboURL->SetAddresses({});
}

// A clip's address goes through the same check as everywhere in the list:
// only a web address opens, never a script or a local file.
void WebBrowserTab::LaunchLocalClick() {
  const QString address = s_.selected_clip_address ? s_.selected_clip_address() : QString();
  if (address.isEmpty() || !view_) return;
  const QUrl url = WebAddressUrl(address);
  if (!url.isValid() || url.scheme() == QLatin1String("mailto")) {
    WebStatus->showMessage("Not a web address: " + address.trimmed());
    return;
  }
  view_->Navigate(url);
}

void WebBrowserTab::GoTo(const QString& typed) {
  const QUrl url = TypedWebAddressUrl(typed);
  if (!url.isValid()) {
    WebStatus->showMessage("Not a web address: " + typed);
    return;
  }
  view_->Navigate(url);
}

void WebBrowserTab::tbWBBackClick() {
  if (view_) view_->GoBack();
}

void WebBrowserTab::tbWBForwardClick() {
  if (view_) view_->GoForward();
}

void WebBrowserTab::tbStopClick() {
  if (view_) view_->Stop();
}

void WebBrowserTab::tbWBReloadClick() {
  if (view_) view_->Reload();
}

// A page that could not be loaded is shown (as the view's error page) but
// not remembered: a mistyped address would be offered ever after.
void WebBrowserTab::WebBrowser1NavigateComplete2(const QUrl& url, bool ok) {
  cboURL->ShowAddress(url.toString());
  if (!ok || !KeptInWebHistory(url)) return;
  const QString path = HistoryPath();
  if (AddToWebHistory(path, url.toString())) cboURL->SetAddresses(ReadWebHistory(path));
}

void WebBrowserTab::WebBrowser1StatusTextChange(const QString& text) {
  WebStatus->showMessage(text);
}

}  // namespace scrapwell
