#include "clips/data_folder_move.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "clips/clip_session.h"
#include "platform/registry.h"
#include "store/database_copy.h"
#include "store/registry_keys.h"
#include "store/search_index_file.h"
#include "store/store_error.h"
#include "store/store_file.h"

namespace scrapwell {
namespace {

// Why the database cannot go to `target`, or "" when it can.
QString RefusalFor(const QFileInfo& target) {
  if (!target.isDir()) return "the folder does not exist";
  if (QFileInfo::exists(QDir(target.filePath()).filePath(kDatabaseFileName))) {
    return "a clip database is already there";
  }
  if (!target.isWritable()) return "the folder cannot be written";
  return QString();
}

}  // namespace

QString MoveClipDatabase(ClipSession& session, const QString& target_folder, Registry* registry) {
  if (!session.store || target_folder.trimmed().isEmpty()) return QString();
  const QFileInfo target(target_folder);
  const QString failure_prefix =
      QString("Cannot move the clip database to %1: ").arg(QDir::toNativeSeparators(target_folder));
  // The same folder spelled another way (a symbolic link, "..", a trailing
  // slash) must not count as a new place: the copy would replace the only
  // database and the "old" one would then be deleted.
  const QString here = QFileInfo(session.data_folder).canonicalFilePath();
  if (target.isDir() && target.canonicalFilePath() == here) return QString();
  if (const QString refusal = RefusalFor(target); !refusal.isEmpty()) {
    return failure_prefix + refusal;
  }
  const QString new_folder = target.canonicalFilePath();
  const QString new_path = QDir(new_folder).filePath(kDatabaseFileName);
  const QString old_path = session.store->file_path();
  if (const QString error = CopyDatabase(session.store->statement_handle(), new_path);
      !error.isEmpty()) {
    return failure_prefix + error;
  }
  // The store object stays the same: the capture, the list and every other
  // part hold it for the program's life.
  try {
    session.store->Reopen(new_path);
  } catch (const StoreError& error) {
    QFile::remove(new_path);
    return failure_prefix + error.message();
  }
  session.data_folder = new_folder;
  QFile::remove(old_path);
  QFile::remove(old_path + "-journal");
  // The old search index holds the clips' text too; a new one is filled
  // beside the moved database.
  QFile::remove(SearchIndexPathFor(old_path));
  if (registry) {
    registry->WriteString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kDataDirValue,
                          QDir::toNativeSeparators(new_folder));
  }
  return QString();
}

}  // namespace scrapwell
