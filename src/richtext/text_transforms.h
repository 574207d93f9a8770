#pragma once

#include <QList>
#include <QString>

namespace scrapwell {

// The clip editor's text commands. They change only the ASCII letters A-Z and
// a-z: other letters, digits and punctuation pass through unchanged, and the
// result always has the same length as the input, so a selection can be
// replaced in place.
QString UpperCaseAscii(const QString& text);
QString LowerCaseAscii(const QString& text);
// Lower-cases everything, then upper-cases the first letter of every run of
// a-z letters: "o'neil" -> "O'Neil", "abc123def" -> "Abc123Def".
QString MixedCaseAscii(const QString& text);
QString ToggleCaseAscii(const QString& text);

// Shrinks every run of spaces to one space and joins every line that begins
// with a space to the line before it (the space stays). The first character
// is never removed. Lines end in "\n" (a QTextDocument's plain text uses
// U+2029 between paragraphs; both count as a line break).
QString ReformatText(const QString& text);
// The positions (ascending) of the characters that ReformatText removes, so
// an editor can delete just those and keep the formatting of the rest.
QList<qsizetype> ReformatDeletions(const QString& text);

// Where a web address starts and ends in a line of text: from the first
// "http://" to the end of the line or to the first space after it.
struct LinkSpan {
  qsizetype start = -1;
  qsizetype end = -1;  // one past the last character
  bool IsValid() const { return start >= 0; }
  bool Contains(qsizetype column) const { return column >= start && column < end; }
};
LinkSpan FindLinkInLine(const QString& line);

}  // namespace scrapwell
