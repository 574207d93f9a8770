/*
 * Locate finds the module's file. Create resolves the entry point, which loads the library on
 * first use, and hands the raw view it returns to a unique_ptr.
 */
#include "platform/web_view_module.h"

#include "platform/module_location.h"

namespace scrapwell {

WebViewModule::WebViewModule(const QString& path) : library_(path) {}

QString WebViewModule::Locate(const QString& program_folder, const QString& installed_folder) {
  return LocateModule(kWebViewModuleName, program_folder, installed_folder);
}

std::unique_ptr<WebView> WebViewModule::Create(QWidget* parent, const WebViewEvents& events,
                                               QString* error) {
  auto create = reinterpret_cast<CreateWebViewFunction>(library_.resolve(kWebViewEntryPoint));
  if (!create) {
    // The library's error string covers both a failed load and a missing symbol.
    if (error) *error = library_.errorString();
    return nullptr;
  }
  return std::unique_ptr<WebView>(create(parent, events, error));
}

}  // namespace scrapwell
