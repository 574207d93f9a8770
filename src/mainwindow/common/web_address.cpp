#include "mainwindow/common/web_address.h"

#include <QUrlQuery>

#include "platform/web_view.h"

namespace scrapwell {
namespace {

// A mailto: address names at least one recipient. Of the header fields a
// mail program takes from the query only those that fill in the message are
// let through: some programs also honour fields such as "attach", which
// would let a copied text attach a local file to a message.
bool IsMailAddress(const QUrl& url) {
  if (!url.path().contains(u'@')) return false;
  static const QStringList kMessageFields = {"to", "cc", "bcc", "subject", "body"};
  const QUrlQuery query(url);
  for (const auto& field_and_value : query.queryItems()) {
    if (!kMessageFields.contains(field_and_value.first.toLower())) return false;
  }
  return true;
}

}  // namespace

QUrl WebAddressUrl(const QString& text) {
  QString address = text.trimmed();
  if (address.isEmpty() || address.contains(QChar(' '))) return {};
  // Every address taken has a scheme or starts with "www.": the rest of the
  // list's cells (sizes, types, ids) need no URL parse, which is costly.
  const bool www = address.startsWith("www.", Qt::CaseInsensitive);
  if (!www && !address.contains(QChar(':'))) return {};
  if (www) address.prepend("http://");
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) return {};
  const QString scheme = url.scheme().toLower();
  if (scheme == "mailto") return IsMailAddress(url) ? url : QUrl();
  if (url.host().isEmpty()) return {};
  if (scheme != "http" && scheme != "https" && scheme != "ftp") return {};
  return url;
}

QUrl TypedWebAddressUrl(const QString& text) {
  const QUrl url = QUrl::fromUserInput(text.trimmed());
  if (!url.isValid()) return {};
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https" || scheme == "ftp") {
    return url.host().isEmpty() ? QUrl() : url;
  }
  if (scheme == "file" || scheme == QLatin1String(kClipPageScheme)) return url;
  if (scheme == "about" && url.path() == "blank") return url;
  return {};
}

}  // namespace scrapwell
