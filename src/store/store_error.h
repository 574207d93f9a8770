#pragma once

#include <QString>
#include <stdexcept>

namespace scrapwell {

// Raised by every failing write to the clip store. Nothing in the commands
// catches it: the application-level guard shows its text and the program goes
// on (see app/error_guard.h).
class StoreError : public std::runtime_error {
 public:
  StoreError(int sqlite_code, const QString& message)
      : std::runtime_error(message.toStdString()), sqlite_code_(sqlite_code), message_(message) {}

  // SQLite's result code, or 0 for errors that did not come from SQLite.
  int sqlite_code() const { return sqlite_code_; }
  const QString& message() const { return message_; }

 private:
  int sqlite_code_;
  QString message_;
};

}  // namespace scrapwell
