/*
 * Filters the tab page's navigations and switches script on or off for each main-frame load.
 */
#include "platform/webengine/browser_page.h"

#include <QWebEngineSettings>

#include "platform/web_view.h"

namespace scrapwell {

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                          bool is_main_frame) {
  const bool clip_page = url.scheme() == QLatin1String(kClipPageScheme);
  // For example, a link click to a clip address is refused, and so is any subframe load of one.
  if (clip_page &&
      (!is_main_frame || (type != NavigationTypeTyped && type != NavigationTypeBackForward &&
                          type != NavigationTypeReload))) {
    return false;
  }
  // The settings apply to the whole page, so subframe loads leave them as the main frame set them.
  if (is_main_frame) settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !clip_page);
  return true;
}

// Returning this page makes links that ask for a new window load here instead.
QWebEnginePage* BrowserPage::createWindow(WebWindowType) { return this; }

}  // namespace scrapwell
