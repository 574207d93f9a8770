#pragma once

#include <QDateTime>
#include <QString>

namespace scrapwell {

class ClipStore;

// The clip database's file name in the data folder.
inline constexpr char kDatabaseFileName[] = "scrapwell.db3";
class StoreError;

// What an error met while opening the clip store means for the user.
enum class StoreProblem {
  // Another program holds a lock on the file; it can be waited out.
  kLocked,
  // The file is not a clip database or is damaged: it must never be written.
  kDamaged,
  // Anything else (a folder that cannot be created, a full disk, ...).
  kOther,
};
StoreProblem ProblemOfOpening(const StoreError& error);
// The write failed only because another program held a lock on the file.
inline bool IsLockError(const StoreError& error) {
  return ProblemOfOpening(error) == StoreProblem::kLocked;
}

// True when another program keeps the file locked so that nothing could be
// written (after the store's usual wait). Writes nothing; a file that is no
// database raises its StoreError.
bool StoreIsLocked(ClipStore& store);

// Renames a damaged store file, and the journal beside it, out of the way as
// "<file>.damaged-<yyyyMMdd-HHmmss>"; nothing is deleted. Returns the new
// path of the file, or an empty text when it could not be renamed.
QString SetAsideStoreFile(const QString& file_path, const QDateTime& now);

}  // namespace scrapwell
