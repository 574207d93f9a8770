#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace scrapwell {

// Where the user's secret-protection key lives.
class UserKeyStore {
 public:
  virtual ~UserKeyStore() = default;
  // The stored key, or nullopt when there is none or the store cannot answer.
  virtual std::optional<QByteArray> LoadKey() = 0;
  // False when the store cannot keep the key.
  virtual bool SaveKey(const QByteArray& key) = 0;
};

// The desktop's Secret Service keyring (GNOME Keyring, KWallet, ...), reached
// over the session bus. Answers nothing when no session bus or no keyring is
// running, so callers fall back to the key file.
class SecretServiceKeyStore : public UserKeyStore {
 public:
  std::optional<QByteArray> LoadKey() override;
  bool SaveKey(const QByteArray& key) override;
  static bool SessionBusAvailable();
};

// A key file that only the user can read: the folder is created 0700 and the
// file 0600, written once and never replaced.
class KeyFileStore : public UserKeyStore {
 public:
  explicit KeyFileStore(QString file_path);
  // $XDG_CONFIG_HOME/Scrapwell/secret.key
  static QString DefaultFilePath();

  std::optional<QByteArray> LoadKey() override;
  bool SaveKey(const QByteArray& key) override;

 private:
  QString file_path_;
};

}  // namespace scrapwell
