#pragma once

#include <memory>
#include <vector>

#include "platform/data_protection.h"
#include "platform/x11/user_key_store.h"

namespace scrapwell {

// Secrets are sealed with libsodium's secretbox (XSalsa20-Poly1305) under a
// random per-user key. The key comes from the first key store that has one;
// when none has, a new key is made and kept in the first store that accepts
// it (the keyring first, then the user-only key file). Opening tries the key
// of every store, since a value may have been sealed while the keyring was
// away.
class SodiumDataProtection : public DataProtection {
 public:
  explicit SodiumDataProtection(std::vector<std::unique_ptr<UserKeyStore>> key_stores);
  // The desktop's keyring, else the key file in the user's config folder.
  static std::unique_ptr<SodiumDataProtection> ForCurrentUser();

  QString Protect(const QString& secret) override;
  std::optional<QString> Unprotect(const QString& stored) override;
  bool IsProtectedForm(const QString& stored) const override;

 private:
  std::optional<QByteArray> ExistingKey();
  std::optional<QByteArray> KeyForWriting();

  std::vector<std::unique_ptr<UserKeyStore>> key_stores_;
  std::optional<QByteArray> key_;
};

}  // namespace scrapwell
