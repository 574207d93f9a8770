#include "richtext/text_payload.h"

#include <QStringDecoder>
#include <algorithm>

#include "richtext/code_page.h"
#include "richtext/rtf_parser.h"
#include "richtext/rtf_reader.h"

namespace scrapwell {
namespace {

QString DecodeUnicode(QStringConverter::Encoding encoding, const QByteArray& bytes) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

// UTF-8's byte-order mark.
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

}  // namespace

QString DecodeTextPayload(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xFE")) return DecodeUnicode(QStringConverter::Utf16LE, bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF")) return DecodeUnicode(QStringConverter::Utf16BE, bytes.mid(2));
  if (bytes.startsWith(kUtf8Bom)) return DecodeUnicode(QStringConverter::Utf8, bytes.mid(3));
  return DecodeEightBitText(bytes);
}

QByteArray EncodeTextPayload(const QString& text) {
  return kUtf8Bom + text.toUtf8();
}

QString WithCrLf(const QString& text) {
  const bool returns = text.contains(u'\r');
  if (!returns) {
    // Line feeds alone, the common case: the lines are copied whole. (A
    // QString::replace of each feed moves the rest of the text again and
    // again: minutes for a text of many megabytes.)
    const qsizetype feeds = text.count(u'\n');
    if (feeds == 0) return text;
    QString result(text.size() + feeds, Qt::Uninitialized);
    QChar* to = result.data();
    qsizetype from = 0;
    for (qsizetype feed = text.indexOf(u'\n'); feed >= 0; feed = text.indexOf(u'\n', from)) {
      to = std::copy(text.constData() + from, text.constData() + feed, to);
      *to++ = u'\r';
      *to++ = u'\n';
      from = feed + 1;
    }
    std::copy(text.constData() + from, text.constData() + text.size(), to);
    return result;
  }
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

QString WithLf(const QString& text) {
  qsizetype cr = text.indexOf(u'\r');
  if (cr < 0) return text;
  // Copied a line at a time: QString::replace moves the rest of the text
  // for every line end.
  QString result(text.size(), Qt::Uninitialized);
  QChar* to = result.data();
  qsizetype from = 0;
  for (; cr >= 0; cr = text.indexOf(u'\r', from)) {
    to = std::copy(text.constData() + from, text.constData() + cr, to);
    *to++ = u'\n';
    from = cr + 1;
    if (from < text.size() && text[from] == u'\n') ++from;
  }
  to = std::copy(text.constData() + from, text.constData() + text.size(), to);
  result.truncate(to - result.constData());
  return result;
}

QString PayloadPlainText(const QByteArray& payload) {
  if (IsRtfDocument(payload)) return RtfPlainText(payload);
  return WithCrLf(DecodeTextPayload(payload));
}

}  // namespace scrapwell
