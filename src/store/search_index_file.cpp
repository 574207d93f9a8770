#include "store/search_index_file.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

namespace scrapwell {
namespace {

QString ErrorText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Runs one statement with the index file's name bound; an error text or empty.
QString AttachFile(sqlite3* db, const QString& index_path) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS search", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    const QByteArray path = index_path.toUtf8();
    sqlite3_bind_text(stmt, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(stmt);
  }
  const QString error = rc == SQLITE_DONE ? QString() : ErrorText(db);
  sqlite3_finalize(stmt);
  return error;
}

QString Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return QString();
  const QString error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  return error;
}

}  // namespace

QString IndexedTextForm(QString text) {
  for (QChar& c : text) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
  }
  return text;
}

QString SearchIndexPathFor(const QString& database_path) {
  const QFileInfo info(database_path);
  return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
         QLatin1String("-search.db3");
}

QString AttachSearchIndexTo(sqlite3* db, const QString& index_path, bool follow_deletes) {
  // The index holds the text of every clip: only its owner may read it, as
  // from its first byte.
  if (!QFileInfo::exists(index_path)) {
    QFile file(index_path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  QString error = AttachFile(db, index_path);
  if (!error.isEmpty()) return error;
  // The index keeps the text of deleted clips out of its free pages too.
  // It is derived data: it is not synced to the disk with every clip, and
  // its journal stays in memory. A crash at the wrong moment can leave it
  // behind the clips or damaged; the next start's pass finds either and
  // puts it right, while the clips themselves keep their full durability.
  error = Exec(db,
               "PRAGMA search.secure_delete=ON;"
               "PRAGMA search.synchronous=OFF;"
               "PRAGMA search.journal_mode=MEMORY;"
               "CREATE VIRTUAL TABLE IF NOT EXISTS search.CLIPTEXT "
               "USING fts5(body, tokenize='trigram case_sensitive 1');"
               "CREATE TABLE IF NOT EXISTS search.INDEXED (CLIPID INTEGER PRIMARY KEY, "
               "STAMP TEXT NOT NULL, LONG INTEGER NOT NULL DEFAULT 0);"
               "CREATE TEMP VIEW IF NOT EXISTS clip_stamps AS SELECT ROWID AS CLIPID, "
               "trim(TYPE) AS TYPE, coalesce(SIZE, '') || '|' || coalesce(DATE, '') AS STAMP "
               "FROM main.CLIPDATA;");
  if (error.isEmpty() && follow_deletes) {
    // A trigger may not name the database of the tables it writes; their
    // names exist only in the index file.
    error = Exec(db,
                 "CREATE TEMP TRIGGER IF NOT EXISTS search_follows_deletes "
                 "AFTER DELETE ON main.CLIPDATA BEGIN "
                 "DELETE FROM CLIPTEXT WHERE rowid = old.ROWID; "
                 "DELETE FROM INDEXED WHERE CLIPID = old.ROWID; END;");
  }
  if (error.isEmpty()) {
    // Reading the table once shows a file that is not an index at all.
    error = Exec(db, "SELECT rowid FROM search.CLIPTEXT LIMIT 1;");
  }
  if (!error.isEmpty()) DetachSearchIndexFrom(db);
  return error;
}

void DetachSearchIndexFrom(sqlite3* db) {
  sqlite3_exec(db,
               "DROP TRIGGER IF EXISTS temp.search_follows_deletes;"
               "DROP VIEW IF EXISTS temp.clip_stamps;",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "DETACH DATABASE search;", nullptr, nullptr, nullptr);
}

}  // namespace scrapwell
