#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "platform/web_view.h"

namespace scrapwell {

// What the fake views of one factory were asked, for a test to read, and the
// events they report, for a test to raise.
struct FakeWebViewLog {
  int views_made = 0;
  // Every Navigate, and every ShowHtml as its clip page address, in order.
  QList<QUrl> loads;
  // The text of every ShowHtml, in order.
  QStringList html_shown;
  // "back", "forward", "stop", "reload" and "copy", in order.
  QStringList steps;
  QUrl location;
  bool busy = false;
  // The events of the view made last.
  WebViewEvents events;
};

// A web view that loads nothing: it records what it is asked, and a test
// reports the loads as done with Complete().
class FakeWebView : public WebView {
 public:
  FakeWebView(QWidget* parent, FakeWebViewLog& log) : widget_(new QWidget(parent)), log_(log) {
    widget_->setObjectName("WebBrowser1");
  }
  ~FakeWebView() override { delete widget_.data(); }

  QWidget* widget() override { return widget_; }
  void Navigate(const QUrl& url) override { log_.loads.append(url); }
  void ShowHtml(const QString& html) override {
    log_.html_shown.append(html);
    log_.loads.append(QUrl(QString("%1:page/%2").arg(kClipPageScheme).arg(log_.html_shown.size())));
  }
  void GoBack() override { log_.steps.append("back"); }
  void GoForward() override { log_.steps.append("forward"); }
  void Stop() override { log_.steps.append("stop"); }
  void Reload() override { log_.steps.append("reload"); }
  QUrl Location() const override { return log_.location; }
  bool Busy() const override { return log_.busy; }
  void CopySelection() override { log_.steps.append("copy"); }

  // A factory of fake views that write to `log`; with `fails`, it makes none.
  static WebViewFactory Factory(FakeWebViewLog& log, bool fails = false) {
    return [&log, fails](QWidget* parent, const WebViewEvents& events,
                         QString* error) -> std::unique_ptr<WebView> {
      if (fails) {
        if (error) *error = "no web engine here";
        return nullptr;
      }
      ++log.views_made;
      log.events = events;
      return std::make_unique<FakeWebView>(parent, log);
    };
  }

  // The last load finished at `url` (the view now shows it).
  static void Complete(FakeWebViewLog& log, const QUrl& url, bool ok = true) {
    log.location = url;
    if (log.events.navigate_complete) log.events.navigate_complete(url, ok);
  }

 private:
  QPointer<QWidget> widget_;
  FakeWebViewLog& log_;
};

}  // namespace scrapwell
