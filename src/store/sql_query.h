#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>

#include "store/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace scrapwell {

// One read through the query pattern: a statement that could not be prepared
// or bound reads as no rows, and a failing step (the file still locked after
// the wait, a damaged page) ends the rows. Nothing here ever throws; a
// failure is recorded instead, so that a caller can tell "no more rows" from
// "could not read" and report it. The statement is finalised when the object
// goes away.
class SqlQuery {
 public:
  SqlQuery(sqlite3* db, SqlText sql, std::initializer_list<SqlValue> params);
  ~SqlQuery();
  SqlQuery(SqlQuery&& other) noexcept;
  SqlQuery& operator=(SqlQuery&& other) noexcept;
  SqlQuery(const SqlQuery&) = delete;
  SqlQuery& operator=(const SqlQuery&) = delete;

  // False when the statement could not be prepared.
  bool IsPrepared() const { return stmt_ != nullptr; }
  // Steps to the next row; false once there is none (or on any error).
  bool Next();
  // True when preparing, binding or a step failed: the rows read so far may
  // not be all there are. Running out of rows is no failure.
  bool failed() const { return !error_.isEmpty(); }
  // "SQLite Error <code> - <message>" for the failure; empty when none.
  const QString& error() const { return error_; }

  int ColumnCount() const;
  QString ColumnName(int column) const;
  // NULL reads as 0 / empty; a column index out of range reads the same.
  qint64 Int64(int column) const;
  QString Text(int column) const;

 private:
  void Finalize();
  void RecordFailure(sqlite3* db, int rc);

  sqlite3_stmt* stmt_ = nullptr;
  bool done_ = false;
  QString error_;
};

// Index of the first result column named `name` (ignoring case), -1 if none.
int ColumnByName(const SqlQuery& query, const QString& name);

}  // namespace scrapwell
