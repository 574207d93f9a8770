#include "store/clip_store.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include "store/search_index_file.h"
#include "store/sqlite_binding.h"

namespace scrapwell {
namespace {

StoreError SqliteError(sqlite3* db, int rc) {
  const QString message =
      db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  return StoreError(rc, QString("SQLite Error %1 - %2").arg(rc).arg(message));
}

// Deleted clips (an accidentally copied password, say) must not stay readable
// in the file's free pages: SQLite overwrites freed content with zeros.
void EnableSecureDelete(sqlite3* db) {
  sqlite3_exec(db, "PRAGMA secure_delete=ON", nullptr, nullptr, nullptr);
}

StoreError CannotOpen(int rc, const QString& file_path) {
  return StoreError(rc, QString("Cannot open file %1").arg(file_path));
}

bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Calls `op` until it stops answering busy/locked, at most kPayloadTries times
// with a short pause between, and returns its last result.
template <typename Op>
int RetryWhileBusy(Op op) {
  int rc = op();
  for (int attempt = 1; IsBusy(rc) && attempt < ClipStore::kPayloadTries; ++attempt) {
    QThread::msleep(ClipStore::kPayloadRetryPauseMs);
    rc = op();
  }
  return rc;
}

// Opens the ITEM blob of the Blobs row `row_id`, retrying while busy.
int OpenPayloadBlob(sqlite3* db, qint64 row_id, bool writable, sqlite3_blob** blob) {
  *blob = nullptr;
  return RetryWhileBusy([&] {
    sqlite3_blob_close(*blob);
    *blob = nullptr;
    return sqlite3_blob_open(db, "main", "Blobs", "ITEM", row_id, writable ? 1 : 0, blob);
  });
}

struct StatementGuard {
  sqlite3_stmt* stmt = nullptr;
  ~StatementGuard() { sqlite3_finalize(stmt); }
};

}  // namespace

ClipStore::ClipStore(const QString& file_path) : file_path_(file_path) {
  // The UTF-16 open gives a new file UTF-16 text encoding; an existing file
  // keeps whatever encoding it has.
  const int rc = sqlite3_open16(file_path.utf16(), &statement_db_);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(statement_db_);
    statement_db_ = nullptr;
    throw CannotOpen(rc, file_path);
  }
  read_only_ = SetUpStatementConnection(statement_db_, file_path);
}

bool ClipStore::SetUpStatementConnection(sqlite3* db, const QString& file_path) {
  EnableSecureDelete(db);
  // Another program reading the file holds a shared lock for a moment; a new
  // clip's insert must wait for it rather than fail and lose the copy.
  sqlite3_busy_timeout(db, kStatementBusyTimeoutMs);
  // SQLite falls back to reading a file it may not write. A writable file in
  // a folder that is not cannot be written either: the journal beside it
  // could not be made.
  return sqlite3_db_readonly(db, "main") == 1 ||
         !QFileInfo(QFileInfo(file_path).absolutePath()).isWritable();
}

void ClipStore::Reopen(const QString& file_path) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    throw CannotOpen(rc, file_path);
  }
  // A statement still open on the old connections keeps them alive until it
  // is finalised; nothing new reaches them.
  sqlite3_close_v2(statement_db_);
  sqlite3_close_v2(payload_db_);
  payload_db_ = nullptr;
  statement_db_ = db;
  file_path_ = file_path;
  read_only_ = SetUpStatementConnection(db, file_path);
  // The index belongs beside the database it describes; the one beside the
  // old file is not carried over and is filled again from the clips.
  if (search_index_attached()) {
    search_index_path_.clear();
    // An index file left there before describes other clips: start afresh.
    const QString index_path = SearchIndexPathFor(file_path);
    QFile::remove(index_path);
    AttachSearchIndex(index_path);
  }
}

ClipStore::~ClipStore() {
  sqlite3_close_v2(statement_db_);
  sqlite3_close_v2(payload_db_);
}

void ClipStore::ExecSQL(SqlText sql, std::initializer_list<SqlValue> params) {
  const char* rest = sql.c_str();
  const SqlValue* next_param = params.begin();
  while (rest != nullptr && *rest != '\0') {
    StatementGuard guard;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(statement_db_, rest, -1, &guard.stmt, &tail);
    if (rc != SQLITE_OK) throw SqliteError(statement_db_, rc);
    rest = tail;
    if (guard.stmt == nullptr) continue;  // only white space or a comment was left

    const int param_count = sqlite3_bind_parameter_count(guard.stmt);
    rc = BindValues(guard.stmt, next_param, params.end());
    if (rc != SQLITE_OK) throw SqliteError(statement_db_, rc);
    next_param += std::min<qsizetype>(param_count, params.end() - next_param);

    do {
      rc = sqlite3_step(guard.stmt);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) throw SqliteError(statement_db_, rc);
    rc = sqlite3_finalize(guard.stmt);
    guard.stmt = nullptr;
    if (rc != SQLITE_OK) throw SqliteError(statement_db_, rc);
  }
}

SqlQuery ClipStore::Query(SqlText sql, std::initializer_list<SqlValue> params) const {
  return SqlQuery(statement_db_, sql, params);
}

qint64 ClipStore::LastInsertId() const { return sqlite3_last_insert_rowid(statement_db_); }

bool ClipStore::WritableNow() {
  // An exclusive lock is what a commit needs; an empty transaction takes it
  // and lets go without writing a byte. No waiting: this is asked while
  // copies are queued behind another program's lock.
  sqlite3_busy_timeout(statement_db_, 0);
  bool writable =
      sqlite3_exec(statement_db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (writable) {
    writable = sqlite3_exec(statement_db_, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!writable) sqlite3_exec(statement_db_, "ROLLBACK;", nullptr, nullptr, nullptr);
  }
  sqlite3_busy_timeout(statement_db_, kStatementBusyTimeoutMs);
  return writable;
}

QString ClipStore::GetSetting(const QString& name) const {
  SqlQuery query = Query("SELECT VALUE FROM SETTINGS WHERE NAME=?", {name});
  return query.Next() ? query.Text(0) : QString();
}

void ClipStore::SetSetting(const QString& name, const QString& value) {
  // Settings are written back at start and at exit as a matter of course; a
  // read-only store keeps what it has, and the program runs on the values
  // it read.
  if (read_only_) return;
  bool exists = false;
  {
    SqlQuery query = Query("SELECT VALUE FROM SETTINGS WHERE NAME=?", {name});
    if (!query.IsPrepared()) return;
    exists = query.Next();
  }  // finalised before writing
  if (exists) {
    ExecSQL("UPDATE SETTINGS SET VALUE=? WHERE NAME=?", {value, name});
  } else {
    ExecSQL("INSERT INTO SETTINGS (NAME, VALUE) VALUES (?,?)", {name, value});
  }
}

sqlite3* ClipStore::payload_handle() { return PayloadConnection(); }

sqlite3* ClipStore::PayloadConnection() {
  if (payload_db_ != nullptr) return payload_db_;
  // The statement connection has created the file; this one must not create
  // a second, empty database somewhere if the file went away.
  const QByteArray path = file_path_.toUtf8();
  const int flags = read_only_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  const int rc = sqlite3_open_v2(path.constData(), &payload_db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(payload_db_);
    payload_db_ = nullptr;
    throw CannotOpen(rc, file_path_);
  }
  EnableSecureDelete(payload_db_);
  sqlite3_busy_timeout(payload_db_, kPayloadBusyTimeoutMs);
  if (search_index_attached() &&
      !AttachSearchIndexTo(payload_db_, search_index_path_, /*follow_deletes=*/false).isEmpty()) {
    DetachSearchIndex();
  }
  return payload_db_;
}

bool ClipStore::AttachSearchIndex(const QString& index_path) {
  if (read_only_) return false;
  DetachSearchIndex();
  QString error = AttachSearchIndexTo(statement_db_, index_path, /*follow_deletes=*/true);
  if (!error.isEmpty()) {
    // Derived data only: a file that is no index (damaged, or something
    // else under that name) is replaced, and filled again from the clips.
    QFile::remove(index_path);
    error = AttachSearchIndexTo(statement_db_, index_path, /*follow_deletes=*/true);
  }
  if (!error.isEmpty()) return false;
  if (payload_db_ != nullptr &&
      !AttachSearchIndexTo(payload_db_, index_path, /*follow_deletes=*/false).isEmpty()) {
    DetachSearchIndexFrom(statement_db_);
    return false;
  }
  search_index_path_ = index_path;
  search_index_complete_ = false;
  return true;
}

bool ClipStore::RenewSearchIndex() {
  const QString index_path = search_index_path_;
  if (index_path.isEmpty()) return false;
  DetachSearchIndex();
  QFile::remove(index_path);
  return AttachSearchIndex(index_path);
}

void ClipStore::DetachSearchIndex() {
  if (search_index_path_.isEmpty()) return;
  DetachSearchIndexFrom(statement_db_);
  if (payload_db_ != nullptr) DetachSearchIndexFrom(payload_db_);
  search_index_path_.clear();
  search_index_complete_ = false;
}

void ClipStore::WriteSearchText(qint64 clip_id, const std::optional<QString>& search_text) {
  if (!search_index_attached()) return;
  sqlite3* db = PayloadConnection();
  try {
    RunPayloadStatement("SAVEPOINT search_write");
    RunPayloadStatement("DELETE FROM search.CLIPTEXT WHERE rowid = ?", {clip_id});
    if (!search_text) {
      RunPayloadStatement("DELETE FROM search.INDEXED WHERE CLIPID = ?", {clip_id});
    } else {
      const bool too_long = search_text->size() > kLongestIndexedText;
      if (!too_long) {
        RunPayloadStatement("INSERT INTO search.CLIPTEXT (rowid, body) VALUES (?, ?)",
                            {clip_id, IndexedTextForm(*search_text)});
      }
      // Stamped with the record as it now stands in this transaction.
      RunPayloadStatement(
          "INSERT OR REPLACE INTO search.INDEXED (CLIPID, STAMP, LONG) "
          "SELECT CLIPID, STAMP, ?1 FROM temp.clip_stamps WHERE CLIPID = ?2",
          {too_long ? 1 : 0, clip_id});
    }
    RunPayloadStatement("RELEASE search_write");
  } catch (const StoreError&) {
    // The clip matters more than its index entry: it is stored without one,
    // and search reads the clips until the index has been filled again.
    sqlite3_exec(db, "ROLLBACK TO search_write; RELEASE search_write;", nullptr, nullptr, nullptr);
    search_index_complete_ = false;
    ++search_index_failures_;
  }
}

template <typename OnRow>
void ClipStore::RunPayloadStatement(SqlText sql, std::initializer_list<SqlValue> params,
                                    OnRow on_row) {
  sqlite3* db = PayloadConnection();
  StatementGuard guard;
  // Preparing reads the schema, which another connection's lock can delay.
  int rc = RetryWhileBusy([&] {
    sqlite3_finalize(guard.stmt);
    guard.stmt = nullptr;
    return sqlite3_prepare_v2(db, sql.c_str(), -1, &guard.stmt, nullptr);
  });
  if (rc != SQLITE_OK) throw SqliteError(db, rc);
  rc = BindValues(guard.stmt, params.begin(), params.end());
  if (rc != SQLITE_OK) throw SqliteError(db, rc);
  for (;;) {
    rc = RetryWhileBusy([&] { return sqlite3_step(guard.stmt); });
    if (rc != SQLITE_ROW) break;
    on_row(guard.stmt);
  }
  if (rc != SQLITE_DONE) throw SqliteError(db, rc);
}

void ClipStore::RunPayloadStatement(SqlText sql, std::initializer_list<SqlValue> params) {
  RunPayloadStatement(sql, params, [](sqlite3_stmt*) {});
}

void ClipStore::WriteBlob(qint64 row_id, const QByteArray& bytes) {
  sqlite3* db = PayloadConnection();
  sqlite3_blob* blob = nullptr;
  int rc = OpenPayloadBlob(db, row_id, /*writable=*/true, &blob);
  if (rc != SQLITE_OK) {
    sqlite3_blob_close(blob);
    throw SqliteError(db, rc);
  }
  // sqlite3_blob_write takes an int length; write in pieces below that limit.
  constexpr qint64 kChunk = 64 * 1024 * 1024;
  for (qint64 offset = 0; offset < bytes.size() && rc == SQLITE_OK; offset += kChunk) {
    const int length = int(std::min(kChunk, bytes.size() - offset));
    rc = RetryWhileBusy(
        [&] { return sqlite3_blob_write(blob, bytes.constData() + offset, length, int(offset)); });
  }
  const int close_rc = sqlite3_blob_close(blob);
  if (rc == SQLITE_OK) rc = close_rc;
  if (rc != SQLITE_OK) throw SqliteError(db, rc);
}

template <typename Write>
auto ClipStore::InPayloadSavepoint(Write write) {
  sqlite3* db = PayloadConnection();
  RunPayloadStatement("SAVEPOINT payload_write");
  try {
    auto result = write();
    RunPayloadStatement("RELEASE payload_write");
    return result;
  } catch (const StoreError&) {
    // Rolls back to the innermost savepoint of that name, which is ours.
    sqlite3_exec(db, "ROLLBACK TO payload_write; RELEASE payload_write;", nullptr, nullptr,
                 nullptr);
    throw;
  }
}

qint64 ClipStore::AddPayloadRow(const QByteArray& payload, qint64 clip_id) {
  RunPayloadStatement("INSERT INTO Blobs (ITEM, CLIPID) VALUES (?,?)",
                      {SqlValue::ZeroBlob(payload.size()), clip_id});
  const qint64 row_id = sqlite3_last_insert_rowid(PayloadConnection());
  if (!payload.isEmpty()) WriteBlob(row_id, payload);
  return row_id;
}

qint64 ClipStore::InsertClipWithPayload(SqlText insert_row,
                                        std::initializer_list<SqlValue> row_params,
                                        const QByteArray& payload,
                                        const std::optional<QString>& search_text) {
  // The row goes in on the payload connection, in the payload's savepoint: a
  // row committed on its own would stay behind as an empty clip if the
  // payload write then failed or the process was killed during it.
  const qint64 clip_id = InPayloadSavepoint([&] {
    RunPayloadStatement(insert_row, row_params);
    const qint64 id = sqlite3_last_insert_rowid(PayloadConnection());
    AddPayloadRow(payload, id);
    if (search_text) WriteSearchText(id, search_text);
    return id;
  });
  // Callers ask the statement connection for the id of what they just added.
  sqlite3_set_last_insert_rowid(statement_db_, clip_id);
  return clip_id;
}

qint64 ClipStore::StoreClipPayload(const QByteArray& payload, qint64 clip_id) {
  // The reserved row and its content commit together: a failure while
  // writing must not leave a clip whose payload is all zero bytes.
  return InPayloadSavepoint([&] { return AddPayloadRow(payload, clip_id); });
}

qint64 ClipStore::ReplaceClipPayload(const QByteArray& payload, qint64 clip_id) {
  // Deleting first and writing second in one savepoint: a clip never ends
  // up without content because the write failed.
  return InPayloadSavepoint([&] {
    RunPayloadStatement("DELETE FROM BLOBS WHERE CLIPID=?", {clip_id});
    return AddPayloadRow(payload, clip_id);
  });
}

qint64 ClipStore::ReplaceClipPayload(const QByteArray& payload, qint64 clip_id, SqlText update_row,
                                     std::initializer_list<SqlValue> row_params,
                                     const std::optional<QString>& search_text) {
  return InPayloadSavepoint([&] {
    const qint64 row_id = ReplaceClipPayload(payload, clip_id);
    RunPayloadStatement(update_row, row_params);
    WriteSearchText(clip_id, search_text);
    return row_id;
  });
}

QByteArray ClipStore::LoadClipPayload(qint64 clip_id) {
  QByteArray payload;
  bool found = false;
  RunPayloadStatement("SELECT ITEM FROM Blobs WHERE ClipID = ?", {clip_id},
                      [&](sqlite3_stmt* stmt) {
                        if (found) return;
                        found = true;
                        const void* data = sqlite3_column_blob(stmt, 0);
                        const int bytes = sqlite3_column_bytes(stmt, 0);
                        if (data != nullptr && bytes > 0) {
                          payload = QByteArray(static_cast<const char*>(data), bytes);
                        }
                      });
  return payload;
}

ClipStore::PayloadStart ClipStore::LoadClipPayloadStart(qint64 clip_id, qint64 max_bytes) {
  PayloadStart start;
  qint64 row_id = 0;
  // length() of a blob is read from its header, not from its content.
  RunPayloadStatement("SELECT ROWID, length(ITEM) FROM Blobs WHERE ClipID = ?", {clip_id},
                      [&](sqlite3_stmt* stmt) {
                        if (row_id != 0) return;
                        row_id = sqlite3_column_int64(stmt, 0);
                        start.size = sqlite3_column_int64(stmt, 1);
                      });
  if (row_id == 0 || start.size <= 0) return start;
  sqlite3* db = PayloadConnection();
  sqlite3_blob* blob = nullptr;
  int rc = OpenPayloadBlob(db, row_id, /*writable=*/false, &blob);
  if (rc == SQLITE_OK) {
    const int length = int(std::min<qint64>(max_bytes, sqlite3_blob_bytes(blob)));
    start.bytes.resize(length);
    rc = RetryWhileBusy([&] { return sqlite3_blob_read(blob, start.bytes.data(), length, 0); });
  }
  const int close_rc = sqlite3_blob_close(blob);
  if (rc == SQLITE_OK) rc = close_rc;
  if (rc != SQLITE_OK) throw SqliteError(db, rc);
  return start;
}

void ClipStore::SaveCategoryTree(const QByteArray& snapshot) {
  ExecSQL("DELETE FROM CATS");
  RunPayloadStatement("INSERT INTO CATS (data) VALUES (?)", {SqlValue::Blob(snapshot)});
}

std::optional<QByteArray> ClipStore::LoadCategoryTreeBlob() {
  std::optional<QByteArray> snapshot;
  RunPayloadStatement("SELECT DATA FROM CATS LIMIT 1", {}, [&](sqlite3_stmt* stmt) {
    const void* data = sqlite3_column_blob(stmt, 0);
    const int bytes = sqlite3_column_bytes(stmt, 0);
    snapshot = data ? QByteArray(static_cast<const char*>(data), bytes) : QByteArray();
  });
  return snapshot;
}

}  // namespace scrapwell
