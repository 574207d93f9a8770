#pragma once

#include <QString>
#include <QStringList>

namespace scrapwell {

// The user's own spelling words: a UTF-8 text file, one word per line.

// The words of the list at `path`, in file order, each once, without blank
// lines or surrounding white space; none when the file is missing or
// unreadable.
QStringList ReadPersonalWords(const QString& path);

// Replaces the list at `path` with `words` (one per line, blank entries
// left out). The file is written whole or not at all: on failure the old
// list stays and the reason is returned, "" on success.
QString WritePersonalWords(const QString& path, const QStringList& words);

// Whether `text` can be kept as one word of the list: not empty, and
// without white space (a line holds one word).
bool IsPersonalWord(const QString& text);

}  // namespace scrapwell
