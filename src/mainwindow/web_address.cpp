#include "mainwindow/web_address.h"

namespace scrapwell {

QUrl WebAddressUrl(const QString& text) {
  QString address = text.trimmed();
  if (address.isEmpty() || address.contains(QChar(' '))) return {};
  if (address.startsWith("www.", Qt::CaseInsensitive)) address.prepend("http://");
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty()) return {};
  if (scheme != "http" && scheme != "https" && scheme != "ftp") return {};
  return url;
}

}  // namespace scrapwell
