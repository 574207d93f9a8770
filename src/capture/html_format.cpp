#include "capture/html_format.h"

#include "platform/clipboard.h"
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

QString SourceUrl(const QByteArray& bytes) {
  static const QByteArray kField("SourceURL:");
  const qsizetype at = bytes.indexOf(kField);
  if (at < 0) return QString();
  const qsizetype value = at + kField.size();
  const qsizetype cr = bytes.indexOf('\r', value);
  if (cr < 0) return QString();
  return DecodeEightBitText(bytes.mid(value, cr - value)).trimmed();
}

}  // namespace

HtmlFormatInfo ParseHtmlFormat(const QByteArray& block) {
  const qsizetype zero = block.indexOf('\0');
  // Not a copy: the block may run to megabytes.
  const QByteArray bytes =
      QByteArray::fromRawData(block.constData(), zero < 0 ? block.size() : zero);
  const int position = qMax(StartHtmlOffset(bytes), 1);
  QByteArray html = bytes.mid(position - 1, kHtmlCommentsBytes + 1);
  html.truncate(Utf8CutLength(html, kHtmlCommentsBytes));
  return {DecodeEightBitText(html).trimmed(), SourceUrl(bytes)};
}

}  // namespace scrapwell
