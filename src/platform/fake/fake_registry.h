#pragma once

#include <QMap>

#include "platform/registry.h"

namespace scrapwell {

// In-memory registry for tests; counts writes so tests can check that a code
// path left the registry untouched.
class FakeRegistry : public Registry {
 public:
  std::optional<QString> ReadString(RegistryRoot root, const QString& key,
                                    const QString& name) const override;
  bool WriteString(RegistryRoot root, const QString& key, const QString& name,
                   const QString& value) override;
  bool DeleteValue(RegistryRoot root, const QString& key, const QString& name) override;

  int write_count() const { return write_count_; }
  int read_count() const { return read_count_; }
  // When set, every read fails as an unreadable key does.
  void set_fail_reads(bool fail) { fail_reads_ = fail; }

 private:
  static QString Path(RegistryRoot root, const QString& key, const QString& name);

  QMap<QString, QString> values_;
  int write_count_ = 0;
  mutable int read_count_ = 0;
  bool fail_reads_ = false;
};

}  // namespace scrapwell
