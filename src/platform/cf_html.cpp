/*
 * Converts what X11 programs offer into Windows text shapes. Offered bytes are decoded by
 * byte-order mark, or by a little-endian ASCII pattern, before falling back to UTF-8. A browser's
 * source-address target is reduced to its first line. BuildCfHtml decodes the HTML, locates the
 * fragment in bytes and prefixes the CF_HTML header. The header is built twice, since its own
 * length is the start offset it has to carry.
 */
#include "platform/cf_html.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace scrapwell {
namespace {

// Passes even-length input of at least four bytes whose odd bytes are all zero and whose first
// byte is not: "h\0i\0" passes, while "h\0" is too short.
bool LooksLikeUtf16Le(const QByteArray& bytes) {
  // ASCII text as UTF-16LE: every odd byte zero. Two characters suffice.
  if (bytes.size() < 4 || bytes.size() % 2 != 0) return false;
  for (qsizetype i = 1; i < bytes.size(); i += 2) {
    if (bytes[i] != '\0') return false;
  }
  return bytes[0] != '\0';
}

// Ten digits, zero-padded: 42 becomes "0000000042", so every offset field has the same width
// whatever its value.
QByteArray Offset(qsizetype value) { return QByteArray::number(value).rightJustified(10, '0'); }

}  // namespace

QString DecodeOfferedText(const QByteArray& bytes) {
  QString text;
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    auto decode = QStringDecoder(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom |
                                                            QStringDecoder::Flag::Stateless);
    text = decode(bytes);
    // A U+FEFF left at the front of the decoded text is dropped, so the text starts with its first
    // real character.
    if (!text.isEmpty() && text.front() == QChar(0xFEFF)) text.remove(0, 1);
  } else if (LooksLikeUtf16Le(bytes)) {
    auto decode = QStringDecoder(QStringDecoder::Utf16LE);
    text = decode(bytes);
  } else {
    text = QString::fromUtf8(bytes);
  }
  while (text.endsWith(QChar(0))) text.chop(1);
  return text;
}

QString SourceUrlFromTarget(const QByteArray& target, const QByteArray& bytes) {
  QString text;
  // Without a byte-order mark, an even-sized Firefox target is always read as UTF-16LE, even when
  // it holds non-ASCII characters that the ASCII-pattern test would reject.
  if (target == "text/x-moz-url-priv" && !bytes.startsWith("\xFF\xFE") &&
      !bytes.startsWith("\xFE\xFF") && bytes.size() % 2 == 0) {
    auto decode = QStringDecoder(QStringDecoder::Utf16LE);
    text = decode(bytes);
  } else {
    text = DecodeOfferedText(bytes);
  }
  return text.section(QRegularExpression("[\r\n]"), 0, 0).trimmed();
}

QByteArray BuildCfHtml(const QByteArray& html, const QString& source_url) {
  const QByteArray body = DecodeOfferedText(html).toUtf8();

  QByteArray document;
  qsizetype fragment_start = 0;  // within `document`
  qsizetype fragment_end = 0;
  static const QRegularExpression kHtmlTag("<html[\\s>]",
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression kBodyOpen("<body[^>]*>",
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression kBodyClose("</body\\s*>",
                                             QRegularExpression::CaseInsensitiveOption);
  const QString body_text = QString::fromUtf8(body);
  if (kHtmlTag.match(body_text).hasMatch()) {
    // A whole document: its body is the fragment. Offsets are in bytes, so
    // they are measured on the UTF-8 prefix of each match.
    document = body;
    const QRegularExpressionMatch open = kBodyOpen.match(body_text);
    // Without a <body> tag the fragment starts at the document's start; without </body> it runs to
    // the document's end.
    const qsizetype open_end = open.hasMatch() ? open.capturedEnd() : 0;
    const QRegularExpressionMatch close = kBodyClose.match(body_text, open_end);
    const qsizetype close_start = close.hasMatch() ? close.capturedStart() : body_text.size();
    // Example: "<html><body>é</body></html>" gives open_end 12 and close_start 13 in characters,
    // but the fragment is bytes 12 to 14, since é takes two bytes in UTF-8.
    fragment_start = body_text.left(open_end).toUtf8().size();
    fragment_end = body_text.left(close_start).toUtf8().size();
  } else {
    const QByteArray prefix = "<html><body>\r\n<!--StartFragment-->";
    document = prefix + body + "<!--EndFragment-->\r\n</body></html>";
    // The prefix is 34 bytes, so a body "hi" becomes the fragment from 34 to 36.
    fragment_start = prefix.size();
    fragment_end = prefix.size() + body.size();
  }

  const QByteArray url_line =
      source_url.isEmpty() ? QByteArray() : "SourceURL:" + QUrl(source_url).toEncoded() + "\r\n";
  auto header = [&](qsizetype start_html) {
    QByteArray out = "Version:0.9\r\n";
    out += "StartHTML:" + Offset(start_html) + "\r\n";
    out += "EndHTML:" + Offset(start_html + document.size()) + "\r\n";
    out += "StartFragment:" + Offset(start_html + fragment_start) + "\r\n";
    out += "EndFragment:" + Offset(start_html + fragment_end) + "\r\n";
    out += url_line;
    return out;
  };
  // The offset fields have a fixed width, so a first pass gives the header's
  // length, which is where the HTML starts.
  const qsizetype start_html = header(0).size();
  // Without a SourceURL line the header is 105 bytes (13 + 22 + 20 + 26 + 24), so StartHTML reads
  // 0000000105 and every other offset is its position in `document` plus 105.
  return header(start_html) + document;
}

}  // namespace scrapwell
