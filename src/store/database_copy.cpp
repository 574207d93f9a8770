/*
 * Copies an open SQLite database to a file by way of a ".part" file beside the target.
 * CopyDatabase creates that file with owner-only rights, and CopyInto fills it through the backup
 * API and runs a quick check on it. Only a copy that checks out is renamed over the target; on any
 * failure the temporary is removed and the reason is returned.
 */
#include "store/database_copy.h"

#include <sqlite3.h>

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace scrapwell {
namespace {

// Pages handed to each backup step.
constexpr int kPagesPerStep = 256;
// With 500 retries of 20 ms, busy or locked results may cost about 10000 ms of sleep before the
// copy gives up.
constexpr int kBusyPauseMs = 20;
constexpr int kBusyRetries = 500;

// Closes the connection however the copy ends.
struct Connection {
  sqlite3* db = nullptr;
  // sqlite3_close accepts a null handle, so this runs even when no connection was made.
  ~Connection() { sqlite3_close(db); }
};

QString Message(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

QString CopyInto(sqlite3* source, const QString& path) {
  Connection target;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &target.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // The open can fail without giving a handle, and then there is no connection to ask for a
    // message.
    return target.db ? Message(target.db) : QString("cannot open %1").arg(path);
  }
  sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source, "main");
  if (!backup) return Message(target.db);
  int rc = SQLITE_OK;
  int retries = 0;
  // The retry count is never reset, so it caps busy or locked results over the whole copy, not in
  // a row.
  do {
    rc = sqlite3_backup_step(backup, kPagesPerStep);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      if (++retries > kBusyRetries) break;
      sqlite3_sleep(kBusyPauseMs);
    }
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    const QString reason = Message(target.db);
    // After a failed step the target may hold no message of its own, so the text for `rc` is used
    // instead.
    return reason.isEmpty() || reason == "not an error" ? QString(sqlite3_errstr(rc)) : reason;
  }
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(target.db, "PRAGMA quick_check;", -1, &check, nullptr) != SQLITE_OK) {
    return Message(target.db);
  }
  QString verdict;
  // The first row reads "ok" when the copy passes. Without a row, `verdict` stays empty and the
  // copy is refused.
  if (sqlite3_step(check) == SQLITE_ROW) {
    verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
  }
  sqlite3_finalize(check);
  if (verdict != "ok") return QString("the copy does not check out: %1").arg(verdict);
  return QString();
}

}  // namespace

QString CopyDatabase(sqlite3* source, const QString& target_path) {
  if (!source) return "the database is not open";
  const QString temporary = target_path + ".part";
  // A leftover ".part" is removed first so that the open below creates the file afresh with the
  // rights set here.
  QFile::remove(temporary);
  // Created empty with the user's rights only, before any page is written.
  {
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  QString error = CopyInto(source, temporary);
  // A journal the copy may leave beside the temporary file is removed whatever the outcome.
  QFile::remove(temporary + "-journal");
  if (error.isEmpty()) {
    // rename(2) replaces the target in one step, so a reader sees the old
    // copy or the new one, never half of one.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target_path).constData()) != 0) {
      error = QString("cannot rename the copy: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    }
  }
  if (!error.isEmpty()) QFile::remove(temporary);
  return error;
}

}  // namespace scrapwell
