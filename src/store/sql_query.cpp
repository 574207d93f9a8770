#include "store/sql_query.h"

#include <sqlite3.h>

#include "store/sqlite_binding.h"

namespace scrapwell {

SqlQuery::SqlQuery(sqlite3* db, SqlText sql, std::initializer_list<SqlValue> params) {
  if (db == nullptr) return;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK || stmt_ == nullptr) {
    Finalize();
    return;
  }
  if (BindValues(stmt_, params.begin(), params.end()) != SQLITE_OK) Finalize();
}

SqlQuery::~SqlQuery() { Finalize(); }

SqlQuery::SqlQuery(SqlQuery&& other) noexcept : stmt_(other.stmt_), done_(other.done_) {
  other.stmt_ = nullptr;
}

SqlQuery& SqlQuery::operator=(SqlQuery&& other) noexcept {
  if (this != &other) {
    Finalize();
    stmt_ = other.stmt_;
    done_ = other.done_;
    other.stmt_ = nullptr;
  }
  return *this;
}

void SqlQuery::Finalize() {
  if (stmt_ != nullptr) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

bool SqlQuery::Next() {
  if (stmt_ == nullptr || done_) return false;
  if (sqlite3_step(stmt_) == SQLITE_ROW) return true;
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
  return QString::fromUtf16(static_cast<const char16_t*>(text), bytes / 2);
}

int ColumnByName(const SqlQuery& query, const QString& name) {
  for (int column = 0; column < query.ColumnCount(); ++column) {
    if (query.ColumnName(column).compare(name, Qt::CaseInsensitive) == 0) return column;
  }
  return -1;
}

}  // namespace scrapwell
