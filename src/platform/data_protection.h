#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace scrapwell {

// Protects small secrets (the SMTP password) for the current user, so the
// stored form is useless to anyone who copies the database file: an
// authenticated ciphertext under a key that belongs to the user and is kept
// outside the database.
class DataProtection {
 public:
  virtual ~DataProtection() = default;

  // The protected form of `secret`, ready to be stored as text (Base64).
  // Empty when protection is impossible (no key could be had); the caller
  // must then store nothing rather than the clear text.
  virtual QString Protect(const QString& secret) = 0;
  // The secret again, or nullopt when `stored` was not protected by this user
  // (for example a clear-text value written by an earlier version).
  virtual std::optional<QString> Unprotect(const QString& stored) = 0;
  // True when `stored` has the form Protect() gives, whether or not this
  // user's key can open it now (the keyring may not be answering). Such a
  // value must never be mistaken for an earlier version's clear text.
  virtual bool IsProtectedForm(const QString& stored) const = 0;
};

}  // namespace scrapwell
