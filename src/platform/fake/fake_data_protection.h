#pragma once

#include "platform/data_protection.h"

namespace scrapwell {

// Reversible scrambling with a marker, standing in for real encryption in
// tests: what it stores is never the clear text, and it recognises only what
// it protected itself (anything else reads as an earlier clear-text value).
class FakeDataProtection : public DataProtection {
 public:
  QString Protect(const QString& secret) override;
  std::optional<QString> Unprotect(const QString& stored) override;
  bool IsProtectedForm(const QString& stored) const override;

  // When set, Protect fails as it does when no key can be had.
  void set_fail_protect(bool fail) { fail_protect_ = fail; }
  // When set, protected values cannot be opened, as when the key is not
  // reachable at this start.
  void set_key_unavailable(bool unavailable) { key_unavailable_ = unavailable; }
  int protect_count() const { return protect_count_; }

 private:
  bool fail_protect_ = false;
  bool key_unavailable_ = false;
  int protect_count_ = 0;
};

}  // namespace scrapwell
