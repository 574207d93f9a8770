/*
 * Binds a sequence of SqlValue objects to an SQLite statement's parameters. BindValues walks the
 * parameter indexes from 1 up to the statement's count. For each index, BindOne uses std::visit to
 * pick the sqlite3_bind_* call that matches the value's variant alternative. Text and blobs are
 * passed with SQLITE_TRANSIENT, so SQLite makes its own copy before the call returns.
 */
#include "store/sqlite_binding.h"

#include <sqlite3.h>

namespace scrapwell {
namespace {

int BindOne(sqlite3_stmt* stmt, int index, const SqlValue& value) {
  struct Binder {
    sqlite3_stmt* stmt;
    int index;
    int operator()(std::nullptr_t) const { return sqlite3_bind_null(stmt, index); }
    int operator()(qint64 v) const { return sqlite3_bind_int64(stmt, index, v); }
    // sqlite3_bind_text16 takes a length in bytes, not characters, so a two-character string is
    // bound with length 4.
    int operator()(const QString& v) const {
      // The file's encoding is UTF-16; binding UTF-16 spares a conversion.
      return sqlite3_bind_text16(stmt, index, v.utf16(), int(v.size() * sizeof(char16_t)),
                                 SQLITE_TRANSIENT);
    }
    int operator()(const QByteArray& v) const {
      return sqlite3_bind_blob64(stmt, index, v.constData(), sqlite3_uint64(v.size()),
                                 SQLITE_TRANSIENT);
    }
    int operator()(const SqlValue::ZeroFilled& v) const {
      return sqlite3_bind_zeroblob64(stmt, index, sqlite3_uint64(v.length));
    }
  };
  return std::visit(Binder{stmt, index}, value.value());
}

}  // namespace

int BindValues(sqlite3_stmt* stmt, const SqlValue* first, const SqlValue* end) {
  // Values left over after the last parameter are ignored. A statement with no parameters returns
  // SQLITE_OK without consuming any value.
  const int count = sqlite3_bind_parameter_count(stmt);
  for (int index = 1; index <= count; ++index) {
    if (first == end) return SQLITE_RANGE;  // fewer values than "?" places
    const int rc = BindOne(stmt, index, *first++);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace scrapwell
