#pragma once

#include <QPointer>
#include <memory>

#include "platform/web_view.h"

class QWebEngineProfile;
class QWebEngineView;

namespace scrapwell {

class BrowserPage;
class ClipPageHandler;

// The web view of the browser tab on Qt WebEngine: a QWebEngineView on a
// BrowserPage of a private profile of its own. The profile keeps nothing on
// disk (cookies, cache and visited pages last for the run), lets no local
// page read other files or the network, and opens no other program for an
// address of a scheme it does not know. Clip pages come from a
// ClipPageHandler.
//
// Qt WebEngine must be prepared (PrepareWebEngine) before the first view.
class WebEngineView : public WebView {
 public:
  WebEngineView(QWidget* parent, const WebViewEvents& events);
  ~WebEngineView() override;

  QWidget* widget() override;
  void Navigate(const QUrl& url) override;
  void ShowHtml(const QString& html) override;
  void GoBack() override;
  void GoForward() override;
  void Stop() override;
  void Reload() override;
  QUrl Location() const override;
  bool Busy() const override;
  void CopySelection() override;

 private:
  void ConnectEvents(const WebViewEvents& events);

  // Declared in the order they are made; the page goes before its profile,
  // and the profile before the handler it serves clip pages with.
  std::unique_ptr<ClipPageHandler> clip_pages_;
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<BrowserPage> page_;
  // Owned by its parent widget as well: gone when the tab page goes first.
  QPointer<QWebEngineView> view_;
  bool busy_ = false;
};

// Sets up what Qt WebEngine needs before its first object, once per run:
// the OpenGL context its views share, and the clip page scheme. The program
// creates neither at start, where they would cost it as much as linking Qt
// WebEngine does, so both are made here, the first time a view is.
void PrepareWebEngine();

}  // namespace scrapwell
