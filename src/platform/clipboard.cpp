#include "platform/clipboard.h"

namespace scrapwell {

QString ClipboardFormatName(ClipboardFormat format) {
  switch (format) {
    case ClipboardFormat::Html:
      return "HTML Format";
    case ClipboardFormat::RichText:
      return "Rich Text Format";
    case ClipboardFormat::UnicodeText:
      return "CF_UNICODETEXT";
    case ClipboardFormat::Bitmap:
      return "CF_BITMAP";
    case ClipboardFormat::Metafile:
      return "CF_METAFILEPICT";
    case ClipboardFormat::FileDropList:
      return "CF_HDROP";
  }
  return QString();
}

bool IsSecretHintValue(const QByteArray& value) {
  return value.trimmed().compare("secret", Qt::CaseInsensitive) == 0;
}

qsizetype Utf8CutLength(const QByteArray& utf8, qsizetype length) {
  if (length >= utf8.size()) return utf8.size();
  if (length <= 0) return 0;
  // The byte after the cut must not continue a sequence (10xxxxxx); a
  // sequence is at most four bytes, so at most three are given back.
  qsizetype cut = length;
  while (cut > 0 && length - cut < 3 && (static_cast<uchar>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return (static_cast<uchar>(utf8[cut]) & 0xC0) == 0x80 ? length : cut;
}

}  // namespace scrapwell
