#include "store/store_file.h"

#include <sqlite3.h>

#include <QFile>

#include "store/clip_store.h"
#include "store/store_error.h"

namespace scrapwell {

StoreProblem ProblemOfOpening(const StoreError& error) {
  switch (error.sqlite_code() & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreProblem::kLocked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    // A database of another layout: a table or column the program relies on
    // is missing.
    case SQLITE_ERROR:
      return StoreProblem::kDamaged;
    default:
      return StoreProblem::kOther;
  }
}

bool StoreIsLocked(ClipStore& store) {
  // An exclusive lock is what a commit needs; an empty transaction takes it
  // and lets go without writing a byte.
  try {
    store.ExecSQL("BEGIN EXCLUSIVE;");
  } catch (const StoreError& error) {
    if (ProblemOfOpening(error) == StoreProblem::kLocked) return true;
    throw;
  }
  store.ExecSQL("COMMIT;");
  return false;
}

QString SetAsideStoreFile(const QString& file_path, const QDateTime& now) {
  const QString aside = file_path + ".damaged-" + now.toString("yyyyMMdd-HHmmss");
  if (QFile::exists(aside) || !QFile::rename(file_path, aside)) return QString();
  // A hot journal belongs to the damaged file; left in place it would be
  // played into the new store.
  const QString journal = file_path + "-journal";
  if (QFile::exists(journal)) QFile::rename(journal, aside + "-journal");
  return aside;
}

}  // namespace scrapwell
