// The module's entry point, which WebViewModule looks up by name.
#include <QtGlobal>
#include <type_traits>

#include "platform/web_view_module.h"
#include "platform/webengine/web_engine_view.h"

extern "C" Q_DECL_EXPORT scrapwell::WebView* ScrapwellCreateWebView(
    QWidget* parent, const scrapwell::WebViewEvents& events, QString* error) {
  static_assert(
      std::is_same_v<decltype(&ScrapwellCreateWebView), scrapwell::CreateWebViewFunction>);
  scrapwell::PrepareWebEngine();
  return new scrapwell::WebEngineView(parent, events);
}
