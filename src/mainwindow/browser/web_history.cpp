/*
 * Keeps the browser tab's address history as a text file: ReadWebHistory splits the whole file
 * into trimmed, non-empty lines, KeptInWebHistory decides which loaded pages count, and
 * AddToWebHistory reads the file again to refuse a duplicate before appending one UTF-8 line ended
 * by CR LF.
 */
#include "mainwindow/browser/web_history.h"

#include <QFile>

#include "platform/web_view.h"
#include "richtext/code_page.h"

namespace scrapwell {

QStringList ReadWebHistory(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList addresses;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Trimming also drops the CR left over from splitting CR LF lines on LF alone, so the line
    // "a\r" gives the address "a".
    const QString address = DecodeEightBitText(line).trimmed();
    if (!address.isEmpty()) addresses.append(address);
  }
  return addresses;
}

bool KeptInWebHistory(const QUrl& url) {
  return !url.isEmpty() && url.toString() != QLatin1String("about:blank") &&
         url.scheme() != QLatin1String(kClipPageScheme);
}

bool AddToWebHistory(const QString& path, const QString& address) {
  if (address.isEmpty() || ReadWebHistory(path).contains(address)) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  QByteArray line = address.toUtf8() + "\r\n";
  // A last line that an editor left without its line break gets one first.
  if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n") {
    line.prepend("\r\n");
  }
  return file.seek(file.size()) && file.write(line) == line.size();
}

}  // namespace scrapwell
