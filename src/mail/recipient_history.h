#pragma once

#include <QString>
#include <QStringList>

namespace scrapwell {

// The recipient history in the data folder: one address per line, lines
// ended by CR LF. It fills the recipient list of the e-mail dialog; the
// Options dialog's "Delete Email History" removes it.
inline constexpr char kEmailHistoryFile[] = "_emails";

// The addresses in the history file, in its order, without empty lines.
// Read as UTF-8 when valid, else as Windows-1252 (a file of an earlier
// version); empty when the file is missing.
QStringList ReadRecipientHistory(const QString& path);

// Adds `recipient` as a new last line unless a line already is that
// address, compared whole and without regard to case (addresses are, in
// practice, matched so); creates the file when it is missing. True when the
// line was added; false when it was there already or the file cannot be
// written (the history is a convenience: sending goes on without it).
bool AddRecipientToHistory(const QString& path, const QString& recipient);

}  // namespace scrapwell
