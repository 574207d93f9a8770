/*
 * Converts file lists between their byte forms and local paths. Both readers split on LF and share
 * LocalPaths, which trims each line (dropping the CR of CR LF), skips comments and keeps only file
 * URIs for this machine. Both writers encode each path with QUrl::fromLocalFile. The uri-list form
 * ends every line with CR LF, while the gnome form puts "copy" first and separates entries with
 * LF, with no trailing newline.
 */
#include "platform/file_uri_list.h"

#include <QUrl>

namespace scrapwell {
namespace {

QStringList LocalPaths(const QList<QByteArray>& lines) {
  QStringList paths;
  for (const QByteArray& raw : lines) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    // In strict mode a malformed encoding makes the URL invalid, so that line is skipped.
    QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) continue;
    // Only this machine's files: "file:///p" and "file://localhost/p".
    if (!url.host().isEmpty() && url.host() != "localhost") continue;
    url.setHost(QString());
    const QString path = url.toLocalFile();
    if (!path.isEmpty()) paths.append(path);
  }
  return paths;
}

QList<QByteArray> EncodedUrls(const QStringList& paths) {
  QList<QByteArray> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path).toEncoded());
  return urls;
}

}  // namespace

QStringList LocalPathsFromUriList(const QByteArray& uri_list) {
  return LocalPaths(uri_list.split('\n'));
}

QStringList LocalPathsFromGnomeCopiedFiles(const QByteArray& copied_files) {
  QList<QByteArray> lines = copied_files.split('\n');
  if (lines.isEmpty()) return {};
  // The action line is trimmed too, so a trailing CR still matches. Any other first line,
  // including the empty one of empty input, yields no paths.
  const QByteArray action = lines.takeFirst().trimmed();
  if (action != "copy" && action != "cut") return {};
  return LocalPaths(lines);
}

QByteArray UriListFromPaths(const QStringList& paths) {
  QByteArray out;
  for (const QByteArray& url : EncodedUrls(paths)) out += url + "\r\n";
  return out;
}

QByteArray GnomeCopiedFilesFromPaths(const QStringList& paths) {
  QByteArray out = "copy";
  for (const QByteArray& url : EncodedUrls(paths)) out += "\n" + url;
  return out;
}

}  // namespace scrapwell
