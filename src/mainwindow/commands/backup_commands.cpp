/*
 * Wires "Backup Database" and "Pack Database" to their handlers when constructed, and runs the
 * same backup again at exit. Each backup goes through Backup(), which needs an open store and
 * passes the data folder, the injected clock's time and the NumBaks setting to BackupDatabase. The
 * menu backup reports success or failure; the exit backup reports only failure.
 */
#include "mainwindow/commands/backup_commands.h"

#include <QDir>

#include "clips/busy_cursor.h"
#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"

namespace scrapwell {
namespace {

QString NotBackedUp(const QString& reason) {
  return "The database could not be backed up: " + reason;
}

}  // namespace

BackupCommands::BackupCommands(BackupCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.commands.OnTriggered(Command::BackupDatabase1, this, [this] { BackupDatabase1Click(); });
  s_.commands.OnTriggered(Command::PackDatabase1, this, [this] { PackDatabase1Click(); });
}

BackupResult BackupCommands::Backup() const {
  // With no open store nothing is tried; the result carries only the reason, which the callers
  // wrap in NotBackedUp.
  if (!s_.session.store) return {QString(), QString(), "the database is not open"};
  return BackupDatabase(*s_.session.store, s_.session.data_folder, s_.now(),
                        s_.session.settings.NumBaks);
}

void BackupCommands::BackupDatabase1Click() {
  const BackupResult result = Backup();
  if (!result.ok()) {
    s_.show_error(NotBackedUp(result.error));
    return;
  }
  s_.show_message("Database Files Backed Up to " + QDir::toNativeSeparators(result.folder));
}

void BackupCommands::PackDatabase1Click() {
  if (!s_.session.store) return;
  BusyCursor busy;
  PackDatabase(*s_.session.store);
}

void BackupCommands::BackupAtExit() {
  // The setting must be exactly the string "1"; a missing or read-only store is skipped without
  // any message.
  if (s_.session.settings.Backup != "1" || !s_.session.store || s_.session.store->read_only()) {
    return;
  }
  const BackupResult result = Backup();
  if (!result.ok()) s_.show_error(NotBackedUp(result.error));
}

}  // namespace scrapwell
