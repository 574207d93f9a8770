/*
 * Reads and extends the plain-text recipient list. ReadAll gets the raw bytes; missing or
 * unreadable files give none. Lines decodes them, splits on any line end and drops blank lines.
 * AddRecipientToHistory reads the file first to look for an existing entry, and only then appends.
 */
#include "mail/recipient_history.h"

#include <QFile>
#include <QRegularExpression>

#include "richtext/code_page.h"

namespace scrapwell {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Lines(const QByteArray& bytes) {
  // "\r\n" is tried first, so a CR LF pair counts as one break, not two.
  static const QRegularExpression kLineEnd("\r\n|\n|\r");
  QStringList lines;
  for (const QString& line : DecodeEightBitText(bytes).split(kLineEnd)) {
    const QString address = line.trimmed();
    if (!address.isEmpty()) lines.append(address);
  }
  return lines;
}

}  // namespace

QStringList ReadRecipientHistory(const QString& path) { return Lines(ReadAll(path)); }

bool AddRecipientToHistory(const QString& path, const QString& recipient) {
  const QByteArray bytes = ReadAll(path);
  // File lines are trimmed before comparing, but `recipient` is compared as given.
  if (Lines(bytes).contains(recipient, Qt::CaseInsensitive)) return false;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  // A file whose last line has no line end (edited by hand) keeps that line.
  QByteArray line;
  // For example, "a@x" with no line end becomes "a@x\r\nb@y\r\n" when "b@y" is added, instead of
  // "a@xb@y\r\n".
  if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r')) line = "\r\n";
  line += recipient.toUtf8() + "\r\n";
  // A short write or a failed flush counts as failure.
  return file.write(line) == line.size() && file.flush();
}

}  // namespace scrapwell
