#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <variant>

namespace scrapwell {

// SQL text that can only be a literal in the source: values never become part
// of a statement's text, they are bound as parameters ("?") instead. The
// constructor is consteval, so a string built at run time does not compile.
class SqlText {
 public:
  consteval SqlText(const char* text) : text_(text) {}
  const char* c_str() const { return text_; }

 private:
  const char* text_;
};

// A value bound to one "?" of a statement: NULL, a 64-bit integer, text, a
// blob, or a zero-filled blob of a given length (reserved, then written
// incrementally).
class SqlValue {
 public:
  struct ZeroFilled {
    qint64 length;
  };
  using Variant = std::variant<std::nullptr_t, qint64, QString, QByteArray, ZeroFilled>;

  SqlValue(std::nullptr_t) : value_(nullptr) {}
  SqlValue(int value) : value_(qint64{value}) {}
  SqlValue(qint64 value) : value_(value) {}
  SqlValue(const QString& value) : value_(value) {}
  SqlValue(const char* utf8) : value_(QString::fromUtf8(utf8)) {}

  static SqlValue Blob(const QByteArray& bytes) { return SqlValue(Variant(bytes)); }
  static SqlValue ZeroBlob(qint64 length) { return SqlValue(Variant(ZeroFilled{length})); }

  const Variant& value() const { return value_; }

 private:
  explicit SqlValue(Variant value) : value_(std::move(value)) {}
  Variant value_;
};

}  // namespace scrapwell
