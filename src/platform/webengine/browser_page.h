#pragma once

#include <QWebEnginePage>

namespace scrapwell {

// The page of the browser tab; it decides which navigations go ahead.
//
// A clip page (kClipPageScheme) opens only in the main frame and only when
// the view loads it or the user goes back, forward or reloads; never from a
// link, a form, a redirect or a script. Script runs on every page but a clip
// page: it is switched off before a clip page opens and on before any other.
// A page asking for a new window gets this one.
class BrowserPage : public QWebEnginePage {
  Q_OBJECT
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
};

}  // namespace scrapwell
