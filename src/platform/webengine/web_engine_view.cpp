#include "platform/webengine/web_engine_view.h"

#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

#include "platform/webengine/browser_page.h"
#include "platform/webengine/clip_page_handler.h"

namespace scrapwell {

void PrepareWebEngine() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  // The OpenGL context Qt WebEngine's views share: with the application
  // already running it is made at once (and Qt says it would rather have
  // been asked before). Qt WebEngine 6.4 crashes at its first view without.
  QtWebEngineQuick::initialize();
  // Schemes must be known before the first profile. An opaque origin of its
  // own for each clip page: no clip page can read another, or anything else.
  QWebEngineUrlScheme scheme(kClipPageScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  scheme.setFlags(QWebEngineUrlScheme::NoAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
}

WebEngineView::WebEngineView(QWidget* parent, const WebViewEvents& events)
    : clip_pages_(std::make_unique<ClipPageHandler>()),
      profile_(std::make_unique<QWebEngineProfile>()) {
  profile_->installUrlSchemeHandler(kClipPageScheme, clip_pages_.get());
  QWebEngineSettings* settings = profile_->settings();
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  // The tab shows no page icons: none is fetched.
  settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  page_ = std::make_unique<BrowserPage>(profile_.get());
  view_ = new QWebEngineView(parent);
  view_->setObjectName("WebBrowser1");
  view_->setPage(page_.get());
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  ConnectEvents(events);
}

WebEngineView::~WebEngineView() { delete view_.data(); }

void WebEngineView::ConnectEvents(const WebViewEvents& events) {
  QWebEnginePage* page = page_.get();
  QObject::connect(page, &QWebEnginePage::loadStarted, page, [this, events] {
    busy_ = true;
    if (events.status_text_changed) events.status_text_changed("Opening page...");
  });
  QObject::connect(page, &QWebEnginePage::loadFinished, page, [this, events](bool ok) {
    busy_ = false;
    if (events.status_text_changed) events.status_text_changed(ok ? "Done" : "Page not opened");
    if (events.navigate_complete) events.navigate_complete(page_->url(), ok);
  });
  QObject::connect(page, &QWebEnginePage::linkHovered, page, [events](const QString& url) {
    if (events.status_text_changed) events.status_text_changed(url);
  });
  QObject::connect(view_, &QWidget::customContextMenuRequested, page,
                   [this, events](const QPoint& at) {
                     if (events.context_menu_requested && view_) {
                       events.context_menu_requested(view_->mapToGlobal(at));
                     }
                   });
}

QWidget* WebEngineView::widget() { return view_; }

void WebEngineView::Navigate(const QUrl& url) { page_->load(url); }

void WebEngineView::ShowHtml(const QString& html) {
  // Off before the load starts, not only when the page allows it: the
  // policy in the document is the second guard, not the only one.
  page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  page_->load(clip_pages_->Hold(html));
}

void WebEngineView::GoBack() { page_->triggerAction(QWebEnginePage::Back); }
void WebEngineView::GoForward() { page_->triggerAction(QWebEnginePage::Forward); }
void WebEngineView::Stop() { page_->triggerAction(QWebEnginePage::Stop); }
void WebEngineView::Reload() { page_->triggerAction(QWebEnginePage::Reload); }
QUrl WebEngineView::Location() const { return page_->url(); }
bool WebEngineView::Busy() const { return busy_; }
void WebEngineView::CopySelection() { page_->triggerAction(QWebEnginePage::Copy); }

}  // namespace scrapwell
