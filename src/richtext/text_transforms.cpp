#include "richtext/text_transforms.h"

namespace scrapwell {
namespace {

bool IsAsciiLower(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }
bool IsAsciiUpper(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
QChar ToAsciiUpper(QChar c) { return IsAsciiLower(c) ? QChar(c.unicode() - 32) : c; }
QChar ToAsciiLower(QChar c) { return IsAsciiUpper(c) ? QChar(c.unicode() + 32) : c; }

bool IsLineBreak(QChar c) {
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
         c == QChar::LineSeparator;
}

}  // namespace

QString UpperCaseAscii(const QString& text) {
  QString result = text;
  for (QChar& c : result) c = ToAsciiUpper(c);
  return result;
}

QString LowerCaseAscii(const QString& text) {
  QString result = text;
  for (QChar& c : result) c = ToAsciiLower(c);
  return result;
}

QString MixedCaseAscii(const QString& text) {
  QString result = LowerCaseAscii(text);
  bool in_word = false;
  for (QChar& c : result) {
    if (!in_word && IsAsciiLower(c)) {
      c = ToAsciiUpper(c);
      in_word = true;
    } else if (in_word && !IsAsciiLower(c)) {
      in_word = false;
    }
  }
  return result;
}

QString ToggleCaseAscii(const QString& text) {
  QString result = text;
  for (QChar& c : result) c = IsAsciiLower(c) ? ToAsciiUpper(c) : ToAsciiLower(c);
  return result;
}

QList<qsizetype> ReformatDeletions(const QString& text) {
  QList<qsizetype> deletions;
  // Deleting the character at i and looking at i again is the same as
  // dropping every space or line break that is followed by a space: the
  // character left at i is always that space, which then meets the next one.
  for (qsizetype i = 1; i + 1 < text.size(); ++i) {
    const QChar c = text[i];
    if (text[i + 1] == QLatin1Char(' ') && (c == QLatin1Char(' ') || IsLineBreak(c))) {
      deletions.append(i);
    }
  }
  return deletions;
}

QString ReformatText(const QString& text) {
  QString result = text;
  const QList<qsizetype> deletions = ReformatDeletions(text);
  for (auto it = deletions.crbegin(); it != deletions.crend(); ++it) result.remove(*it, 1);
  return result;
}

LinkSpan FindLinkInLine(const QString& line) {
  LinkSpan span;
  span.start = line.indexOf(QLatin1String("http://"));
  if (span.start < 0) return span;
  span.end = line.indexOf(QLatin1Char(' '), span.start);
  if (span.end < 0) span.end = line.size();
  return span;
}

}  // namespace scrapwell
