#include "store/backup.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/clip_store.h"
#include "store/database_copy.h"
#include "store/store_error.h"

namespace scrapwell {
namespace {

constexpr char kBackupsFolderName[] = "Backups";
constexpr char kEntryPrefix[] = "\\Backups\\";
constexpr qsizetype kStampLength = 14;
constexpr char kStampFormat[] = "yyyyMMddHHmmss";
constexpr char kCopyName[] = "scrapwell.db3";

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The stamp of an entry of the form the program writes ("\Backups\" and 14
// digits); empty for anything else, which then never becomes a path.
QString StampOf(const QString& entry) {
  const QString prefix = kEntryPrefix;
  if (entry.size() != prefix.size() + kStampLength || !entry.startsWith(prefix)) return QString();
  const QString stamp = entry.mid(prefix.size());
  // QChar::isDigit would let other scripts' digits through.
  const bool digits_only = std::all_of(stamp.begin(), stamp.end(), [](QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
  });
  return digits_only ? stamp : QString();
}

// The stored list, one entry per line, empty lines left out.
QStringList ReadBackupList(const ClipStore& store) {
  QStringList entries;
  for (QString line : store.GetSetting(kBackupListSetting).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.isEmpty()) entries.append(line);
  }
  return entries;
}

// Makes `path` a folder only the user may enter; a folder already there is
// used as it is. The reason when that cannot be, else an empty text.
QString MakePrivateFolder(const QString& path) {
  if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) return QString();
  const int error = errno;
  if (error == EEXIST) {
    return QFileInfo(path).isDir() ? QString() : QString("%1 is not a folder").arg(Native(path));
  }
  return QString("cannot create the folder %1: %2")
      .arg(Native(path), QString::fromLocal8Bit(std::strerror(error)));
}

// Deletes the copy of an older backup, and its folder when nothing else is
// left in it. A folder that is gone already is fine; a folder replaced by a
// link, which could lead anywhere, is left alone.
void DeleteBackup(const QString& backups_folder, const QString& stamp) {
  const QString folder = backups_folder + "/" + stamp;
  if (QFileInfo(folder).isSymLink()) return;
  QFile::remove(folder + "/" + kCopyName);
  QDir().rmdir(folder);  // fails, as it should, on a folder that is not empty
}

}  // namespace

BackupResult BackupDatabase(ClipStore& store, const QString& data_folder, const QDateTime& now,
                            int num_baks) {
  BackupResult result;
  const QString backups_folder = QDir(data_folder).absoluteFilePath(kBackupsFolderName);
  const QString stamp = now.toLocalTime().toString(kStampFormat);
  result.entry = kEntryPrefix + stamp;
  result.folder = backups_folder + "/" + stamp;

  result.error = MakePrivateFolder(backups_folder);
  if (!result.error.isEmpty()) return result;
  // Empty when this call made it: it goes again if the copy fails. A folder
  // of the same second already holds that backup and stays.
  const bool folder_was_there = QFileInfo(result.folder).isDir();
  result.error = MakePrivateFolder(result.folder);
  if (!result.error.isEmpty()) return result;
  result.error = CopyDatabase(store.statement_handle(), result.folder + "/" + kCopyName);
  if (!result.error.isEmpty()) {
    if (!folder_was_there) QDir().rmdir(result.folder);
    return result;
  }
  // A read-only store cannot record the copy; pruning without recording
  // would leave the list naming copies that are gone.
  if (store.read_only()) return result;

  // The list as it stays: the well-formed entries in their order, each once,
  // the new backup last (a second backup in the same second replaced the
  // first one's copy, so it moves to the end rather than appearing twice).
  QStringList kept;
  QSet<QString> seen{result.entry};
  for (const QString& entry : ReadBackupList(store)) {
    if (StampOf(entry).isEmpty() || seen.contains(entry)) continue;
    seen.insert(entry);
    kept.append(entry);
  }
  kept.append(result.entry);
  QStringList dropped;
  while (kept.size() > std::max(num_baks, 1)) dropped.append(kept.takeFirst());

  // The list is stored before anything is deleted: if storing fails, every
  // backup it names is still there.
  QString text;
  for (const QString& entry : kept) text += entry + "\r\n";
  try {
    store.SetSetting(kBackupListSetting, text);
  } catch (const StoreError& error) {
    result.error = QString(
                       "the copy in %1 was made, but the list of backups could not be "
                       "stored: %2")
                       .arg(Native(result.folder), error.message());
    return result;
  }
  for (const QString& entry : dropped) DeleteBackup(backups_folder, StampOf(entry));
  return result;
}

void PackDatabase(ClipStore& store) { store.ExecSQL("VACUUM;"); }

}  // namespace scrapwell
