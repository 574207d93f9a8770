#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace scrapwell {

// The address history of the browser tab, in the data folder: one address
// per line, lines ended by CR LF, oldest first. It fills the drop-down of
// the address box; the Options dialog's "Delete Web History" removes it.
inline constexpr char kWebHistoryFile[] = "_history";

// The addresses in the history file, in its order, without empty lines.
// Read as UTF-8 when valid, else as Windows-1252 (a file of an earlier
// version); empty when the file is missing.
QStringList ReadWebHistory(const QString& path);

// Whether a page at `url` is remembered: not an empty address, the blank
// page or a clip shown as a page (its address means nothing later).
bool KeptInWebHistory(const QUrl& url);

// Adds `address` as a new last line unless a line already is exactly that
// address (whole lines are compared, case and all: addresses that differ in
// case can name different pages); creates the file when it is missing. True
// when the line was added; false when it was there already or the file
// cannot be written (the history is a convenience: browsing goes on).
bool AddToWebHistory(const QString& path, const QString& address);

}  // namespace scrapwell
