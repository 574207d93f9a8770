/*
 * Helpers for the rich-text tests: reading fixture files from the directory named by
 * SCRAPWELL_FIXTURES, and reading the character format of some text in a QTextDocument.
 */
#pragma once

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

namespace scrapwell::testing_util {

inline QByteArray ReadFixture(const QString& name) {
  QFile file(qEnvironmentVariable("SCRAPWELL_FIXTURES") + "/" + name);
  // A missing or unreadable file yields an empty array rather than a failure.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The character format in the middle of the first occurrence of `needle`.
inline QTextCharFormat FormatOf(const QTextDocument& document, const QString& needle) {
  const QTextCursor found = document.find(needle, 0, QTextDocument::FindCaseSensitively);
  // Text not found gives a default, empty format.
  if (found.isNull()) return QTextCharFormat();
  // QTextCursor needs a non-const document; the cursor only reads from it.
  QTextCursor at(const_cast<QTextDocument*>(&document));
  // charFormat gives the format of the character before the cursor, so one past the match start
  // reads the needle's first character.
  at.setPosition(found.selectionStart() + 1);
  return at.charFormat();
}

inline QString FamilyOf(const QTextCharFormat& format) {
  const QStringList families = format.fontFamilies().toStringList();
  // The first family is taken, or an empty string when the format names none.
  return families.isEmpty() ? QString() : families.first();
}

}  // namespace scrapwell::testing_util
