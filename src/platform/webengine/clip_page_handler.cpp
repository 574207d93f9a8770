/*
 * Keeps generated HTML documents under unique clip-scheme addresses and serves them to Qt
 * WebEngine. Hold wraps the HTML with Document, numbers the address and drops the oldest page once
 * more than kPagesKept are held. requestStarted answers only GET requests without an initiator
 * whose URL matches a held page.
 */
#include "platform/webengine/clip_page_handler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

#include "platform/web_view.h"

namespace scrapwell {
namespace {

// Any kind of resource not listed falls back to default-src 'none'.
constexpr char kPolicy[] =
    "default-src 'none'; img-src http: https: data:; style-src 'unsafe-inline' http: https:; "
    "font-src http: https: data:; form-action 'none'; base-uri 'none'";

}  // namespace

QByteArray ClipPageHandler::Document(const QString& html) {
  // Document("<b>x</b>") is the two meta tags, a newline, then <b>x</b> in UTF-8.
  return QByteArray(
             "<meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" "
             "content=\"") +
         kPolicy + "\">\n" + html.toUtf8();
}

QUrl ClipPageHandler::Hold(const QString& html) {
  QUrl address;
  address.setScheme(kClipPageScheme);
  // The counter grows with each call, so the same HTML held twice gets page/1 and then page/2.
  address.setPath(QString("page/%1").arg(next_page_++));
  pages_.emplace_back(address, Document(html));
  // The eleventh Hold drops page/1, so going back to it then fails with UrlNotFound.
  if (pages_.size() > kPagesKept) pages_.pop_front();
  return address;
}

void ClipPageHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  // The view's own loads (and the user's back, forward and reload) come
  // from no page: they have no initiator.
  if (!job->initiator().isEmpty() || job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  for (const auto& [address, document] : pages_) {
    if (address != job->requestUrl()) continue;
    // The buffer is parented to the job, so it is freed along with the job.
    auto* body = new QBuffer(job);
    body->setData(document);
    job->reply("text/html", body);
    return;
  }
  job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

}  // namespace scrapwell
