#pragma once

#include <QString>

struct sqlite3;

namespace scrapwell {

// Writes a consistent copy of the open database `source` to `target_path`
// with SQLite's online backup API, a few hundred pages at a time (so memory
// stays flat for any size): first under a temporary name beside the target,
// checked with "PRAGMA quick_check", then renamed over `target_path`. The
// copy is readable and writable by the user only (0600). Returns the reason
// it failed, or an empty text; on failure nothing is left at `target_path`
// that was not there before.
QString CopyDatabase(sqlite3* source, const QString& target_path);

}  // namespace scrapwell
