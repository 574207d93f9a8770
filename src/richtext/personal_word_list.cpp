/*
 * Reads and writes the personal word list file and checks whether a string fits as one entry.
 */
#include "richtext/personal_word_list.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace scrapwell {

QStringList ReadPersonalWords(const QString& path) {
  QStringList words;
  QFile list(path);
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return words;
  QSet<QString> seen;
  while (!list.atEnd()) {
    const QString word = QString::fromUtf8(list.readLine()).trimmed();
    // Duplicates are matched after trimming and case-sensitively; the first occurrence keeps its
    // place.
    if (word.isEmpty() || seen.contains(word)) continue;
    seen.insert(word);
    words.append(word);
  }
  return words;
}

QString WritePersonalWords(const QString& path, const QStringList& words) {
  QSaveFile list(path);
  QByteArray text;
  for (const QString& word : words) {
    const QString trimmed = word.trimmed();
    // Entries are trimmed and blanks dropped, but duplicates are written as given.
    if (!trimmed.isEmpty()) text += trimmed.toUtf8() + '\n';
  }
  // Any failed step leaves commit() unreached, so QSaveFile discards its temporary file and the
  // old list is untouched.
  if (!list.open(QIODevice::WriteOnly) || list.write(text) != text.size() || !list.commit()) {
    return QString("Cannot write the word list %1: %2")
        .arg(QDir::toNativeSeparators(path), list.errorString());
  }
  return QString();
}

bool IsPersonalWord(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (c.isSpace()) return false;
  }
  return true;
}

}  // namespace scrapwell
