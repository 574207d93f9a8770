#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

#include "store/backup.h"

namespace scrapwell {

class CommandSet;
struct ClipSession;

// What the backup commands work with; everything outlives them.
struct BackupCommandsServices {
  ClipSession& session;
  const CommandSet& commands;
  // An information box with an OK button.
  std::function<void(const QString& text)> show_message;
  // An error box.
  std::function<void(const QString& text)> show_error;
  // The present local time; the backup's folder is named after it.
  std::function<QDateTime()> now;
};

// "File → Backup Database" (a copy of the clip database in the data folder's
// "Backups", keeping the newest "NumBaks"), the same at exit when the
// setting "Backup" is "1", and "Tools → Pack Database".
class BackupCommands : public QObject {
  Q_OBJECT
 public:
  explicit BackupCommands(BackupCommandsServices services, QObject* parent = nullptr);

  // Backs up and says where to ("Database Files Backed Up to <folder>"), or
  // why it could not.
  void BackupDatabase1Click();
  // Rebuilds the database file without its free space, under the busy
  // cursor; nothing is said.
  void PackDatabase1Click();
  // The backup at the program's end: only with "Backup" = "1" and a store
  // that is open and writable. Only a failure is shown.
  void BackupAtExit();

 private:
  // Backs up now, with the running settings.
  BackupResult Backup() const;

  BackupCommandsServices s_;
};

}  // namespace scrapwell
