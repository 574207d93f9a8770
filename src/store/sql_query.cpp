/*
 * Wraps one SQLite prepared statement: the constructor prepares and binds, Next steps through the
 * rows, and the column readers convert the current row. Destruction or move assignment finalises
 * the statement. Each failure becomes the error text through RecordFailure. A statement that
 * failed to prepare or bind is finalised at once, so IsPrepared is false and Next returns false
 * without stepping.
 */
#include "store/sql_query.h"

#include <sqlite3.h>

#include "store/sqlite_binding.h"

namespace scrapwell {

SqlQuery::SqlQuery(sqlite3* db, SqlText sql, std::initializer_list<SqlValue> params) {
  if (db == nullptr) {
    error_ = QStringLiteral("No database is open");
    return;
  }
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr);
  // Text holding no statement prepares as OK but leaves no handle. Counting it as misuse records a
  // failure with a code SQLite itself did not set, which RecordFailure answers with the general
  // message.
  if (rc == SQLITE_OK && stmt_ == nullptr) rc = SQLITE_MISUSE;  // no statement in the text
  if (rc == SQLITE_OK) rc = BindValues(stmt_, params.begin(), params.end());
  if (rc != SQLITE_OK) {
    RecordFailure(db, rc);
    Finalize();
  }
}

SqlQuery::~SqlQuery() { Finalize(); }

SqlQuery::SqlQuery(SqlQuery&& other) noexcept
    : stmt_(other.stmt_), done_(other.done_), error_(std::move(other.error_)) {
  // The moved-from object keeps no statement, so its destructor finalises nothing and the
  // statement is finalised exactly once.
  other.stmt_ = nullptr;
}

SqlQuery& SqlQuery::operator=(SqlQuery&& other) noexcept {
  if (this != &other) {
    // The statement held before is finalised first so it does not leak when replaced.
    Finalize();
    stmt_ = other.stmt_;
    done_ = other.done_;
    error_ = std::move(other.error_);
    other.stmt_ = nullptr;
  }
  return *this;
}

void SqlQuery::Finalize() {
  if (stmt_ != nullptr) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

void SqlQuery::RecordFailure(sqlite3* db, int rc) {
  // The connection's message belongs to this failure only until the next
  // call on it, so it is taken now; a failure SQLite did not record (a text
  // without a statement) gets the code's general message.
  const char* message = sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  error_ = QString("SQLite Error %1 - %2").arg(rc).arg(QString::fromUtf8(message));
}

bool SqlQuery::Next() {
  if (stmt_ == nullptr || done_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  // done_ is set on failure as well as at the end, so a later Next never steps this statement
  // again.
  if (rc != SQLITE_DONE) RecordFailure(sqlite3_db_handle(stmt_), rc);
  done_ = true;
  return false;
}

int SqlQuery::ColumnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString SqlQuery::ColumnName(int column) const {
  if (column < 0 || column >= ColumnCount()) return {};
  return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

qint64 SqlQuery::Int64(int column) const {
  if (column < 0 || column >= ColumnCount()) return 0;
  return sqlite3_column_int64(stmt_, column);
}

QString SqlQuery::Text(int column) const {
  if (column < 0 || column >= ColumnCount()) return {};
  const void* text = sqlite3_column_text16(stmt_, column);
  if (text == nullptr) return {};
  const int bytes = sqlite3_column_bytes16(stmt_, column);
  // sqlite3_column_bytes16 counts bytes, so halving gives UTF-16 code units; it is called after
  // column_text16 so the count is for the converted UTF-16 form.
  return QString::fromUtf16(static_cast<const char16_t*>(text), bytes / 2);
}

int ColumnByName(const SqlQuery& query, const QString& name) {
  for (int column = 0; column < query.ColumnCount(); ++column) {
    // When several columns share a name, the lowest index wins.
    if (query.ColumnName(column).compare(name, Qt::CaseInsensitive) == 0) return column;
  }
  return -1;
}

}  // namespace scrapwell
