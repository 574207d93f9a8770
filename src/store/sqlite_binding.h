#pragma once

#include <initializer_list>

#include "store/sql_value.h"

struct sqlite3_stmt;

namespace scrapwell {

// Binds values to a statement's parameters in order, starting at `first`
// (each parameter of a multi-statement text takes the next value). Returns
// the SQLite result code of the first failing bind, or SQLITE_OK.
int BindValues(sqlite3_stmt* stmt, const SqlValue* first, const SqlValue* end);

}  // namespace scrapwell
