#pragma once

#include <QLibrary>
#include <QString>
#include <memory>

#include "platform/web_view.h"

namespace scrapwell {

// The web view of Qt WebEngine lives in a library of its own (the module),
// which is loaded the first time a view is made. Linked into the program,
// Qt WebEngine and the Chromium inside it would cost every start some 85 MB
// of memory and 150 ms, whether the browser tab is ever opened or not.
//
// The module exports one function of the type below under the name
// kWebViewEntryPoint; the view it returns is the caller's.
using CreateWebViewFunction = WebView* (*)(QWidget* parent, const WebViewEvents& events,
                                           QString* error);
inline constexpr char kWebViewEntryPoint[] = "ScrapwellCreateWebView";
inline constexpr char kWebViewModuleName[] = "libscrapwell_webengine.so";

class WebViewModule {
 public:
  // The module at `path`, not loaded yet.
  explicit WebViewModule(const QString& path);
  // Never unloaded: Chromium's threads and static state outlive any view.
  ~WebViewModule() = default;
  WebViewModule(const WebViewModule&) = delete;
  WebViewModule& operator=(const WebViewModule&) = delete;

  // Where the module is: beside the program (the build tree, a portable
  // copy), else in `installed_folder`. Empty when it is in neither.
  static QString Locate(const QString& program_folder, const QString& installed_folder);

  // Loads the module (the first time) and makes a view; null with the
  // reason in `error` when the module cannot be loaded or makes no view.
  std::unique_ptr<WebView> Create(QWidget* parent, const WebViewEvents& events, QString* error);

 private:
  QLibrary library_;
};

}  // namespace scrapwell
