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

}  // namespace scrapwell
