#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>

#include "store/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace scrapwell {

// One read through the query pattern: a statement that could not be prepared
// or bound reads as no rows, and a failing step ends the rows. Nothing here
// ever throws. The statement is finalised when the object goes away.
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

  int ColumnCount() const;
  QString ColumnName(int column) const;
  // NULL reads as 0 / empty; a column index out of range reads the same.
  qint64 Int64(int column) const;
  QString Text(int column) const;

 private:
  void Finalize();

  sqlite3_stmt* stmt_ = nullptr;
  bool done_ = false;
};

// Index of the first result column named `name` (ignoring case), -1 if none.
int ColumnByName(const SqlQuery& query, const QString& name);

}  // namespace scrapwell
