#include "richtext/text_payload.h"

#include <QStringDecoder>

#include "richtext/code_page.h"
#include "richtext/rtf_parser.h"
#include "richtext/rtf_reader.h"

namespace scrapwell {
namespace {

QString DecodeUnicode(QStringConverter::Encoding encoding, const QByteArray& bytes) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

}  // namespace

QString DecodeTextPayload(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xFE")) return DecodeUnicode(QStringConverter::Utf16LE, bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF")) return DecodeUnicode(QStringConverter::Utf16BE, bytes.mid(2));
  if (bytes.startsWith("\xEF\xBB\xBF")) return DecodeUnicode(QStringConverter::Utf8, bytes.mid(3));
  return DecodeEightBitText(bytes);
}

QString WithCrLf(const QString& text) {
  if (!text.contains(u'\n') && !text.contains(u'\r')) return text;
  QString result;
  result.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      result += QLatin1String("\r\n");
    } else if (c == u'\n') {
      result += QLatin1String("\r\n");
    } else {
      result += c;
    }
  }
  return result;
}

QString PayloadPlainText(const QByteArray& payload) {
  if (IsRtfDocument(payload)) return RtfPlainText(payload);
  return WithCrLf(DecodeTextPayload(payload));
}

}  // namespace scrapwell
