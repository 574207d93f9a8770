#pragma once

#include <QPoint>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

namespace scrapwell {

// The scheme of the pages a web view makes from text it is handed (a clip
// shown as a page). Such a page runs no script and reaches no local file,
// and only the view itself opens one: no page can link or redirect to it.
inline constexpr char kClipPageScheme[] = "scrapwell-clip";

// What a web view reports, on the GUI thread. Every member may be empty.
struct WebViewEvents {
  // The text for the browser's own status bar: the link under the mouse,
  // a page loading, a page loaded.
  std::function<void(const QString& text)> status_text_changed{};
  // A page finished loading at `url`; `ok` is false when it could not be
  // loaded (the view then shows its error page).
  std::function<void(const QUrl& url, bool ok)> navigate_complete{};
  // The user asked for a context menu at `global_position`.
  std::function<void(const QPoint& global_position)> context_menu_requested{};
};

// An embedded web browser, with the operations the viewer's "Web Browser"
// tab asks of it. A step that cannot be taken (no page to go back to, say)
// does nothing.
class WebView {
 public:
  virtual ~WebView() = default;

  // The widget that shows the pages; the view owns it.
  virtual QWidget* widget() = 0;
  virtual void Navigate(const QUrl& url) = 0;
  // Shows `html` as a page at an address of kClipPageScheme (see there).
  virtual void ShowHtml(const QString& html) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Stop() = 0;
  virtual void Reload() = 0;
  // The address of the page shown; empty before the first.
  virtual QUrl Location() const = 0;
  // A page is loading.
  virtual bool Busy() const = 0;
  // Puts the page's selected text on the clipboard.
  virtual void CopySelection() = 0;
};

// Makes a web view inside `parent` that reports to `events`; null, with the
// reason in `error`, when none can be made.
using WebViewFactory = std::function<std::unique_ptr<WebView>(
    QWidget* parent, const WebViewEvents& events, QString* error)>;

}  // namespace scrapwell
