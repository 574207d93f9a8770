#include "capture/html_format.h"

#include "richtext/code_page.h"

namespace scrapwell {
namespace {

// Worked on the bytes: the header's offsets count bytes, and a header with
// multi-byte characters (an address in UTF-8) would shift a character count.
int StartHtmlOffset(const QByteArray& bytes) {
  const qsizetype start = qMax<qsizetype>(bytes.indexOf("StartHTML"), 0);
  const qsizetype line_end = bytes.indexOf('\n', start);
  if (line_end < 0) return 0;
  QByteArray digits;
  for (const char c : bytes.mid(start, line_end - start + 1)) {
    if (c >= '0' && c <= '9') digits.append(c);
  }
  bool ok = false;
  const int offset = digits.toInt(&ok);
  return ok ? offset : 0;
}

QString SourceUrl(const QString& text) {
  static const QLatin1String kField("SourceURL:");
  const qsizetype at = text.indexOf(kField);
  if (at < 0) return QString();
  const qsizetype value = at + kField.size();
  const qsizetype cr = text.indexOf(u'\r', value);
  if (cr < 0) return QString();
  return text.mid(value, cr - value).trimmed();
}

}  // namespace

HtmlFormatInfo ParseHtmlFormat(const QByteArray& block) {
  const qsizetype zero = block.indexOf('\0');
  const QByteArray bytes = zero < 0 ? block : block.left(zero);
  const int position = qMax(StartHtmlOffset(bytes), 1);
  return {DecodeEightBitText(bytes.mid(position - 1)).trimmed(),
          SourceUrl(DecodeEightBitText(bytes))};
}

}  // namespace scrapwell
