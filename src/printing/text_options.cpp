/*
 * Helpers for the text layout options: a font builder and page-number text, where "Page %d" with 3
 * becomes "Page 3".
 */
#include "printing/text_options.h"

namespace scrapwell {

QFont TTextOptions::MakeFont(const QString& family, int points, bool bold, bool italic) {
  QFont font(family, points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QString PageNumberText(const QString& text, int page_number) {
  QString result = text;
  return result.replace("%d", QString::number(page_number));
}

}  // namespace scrapwell
