#include "platform/x11/sodium_data_protection.h"

#include <sodium.h>

namespace scrapwell {
namespace {

// Leads every sealed value, so a later change of algorithm can be told apart.
constexpr char kFormatVersion = 1;

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

constexpr qsizetype kSealOverhead = 1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

// The sealed bytes of a stored value, when it has the sealed form.
std::optional<QByteArray> SealedBytes(const QString& stored) {
  const auto decoded =
      QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() < kSealOverhead || decoded.decoded[0] != kFormatVersion) {
    return std::nullopt;
  }
  return decoded.decoded;
}

// The secret sealed in `sealed`, when `key` sealed it.
std::optional<QString> OpenSealed(const QByteArray& sealed, const QByteArray& key) {
  const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
  const unsigned char* nonce = in + 1;
  const unsigned char* box = nonce + crypto_secretbox_NONCEBYTES;
  const qsizetype box_size = sealed.size() - 1 - crypto_secretbox_NONCEBYTES;
  QByteArray plain(box_size - crypto_secretbox_MACBYTES, Qt::Uninitialized);
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box,
                                 size_t(box_size), nonce,
                                 reinterpret_cast<const unsigned char*>(key.constData())) != 0) {
    return std::nullopt;  // another key, or not sealed by us at all
  }
  return QString::fromUtf8(plain);
}

}  // namespace

SodiumDataProtection::SodiumDataProtection(std::vector<std::unique_ptr<UserKeyStore>> key_stores)
    : key_stores_(std::move(key_stores)) {}

std::unique_ptr<SodiumDataProtection> SodiumDataProtection::ForCurrentUser() {
  std::vector<std::unique_ptr<UserKeyStore>> stores;
  stores.push_back(std::make_unique<SecretServiceKeyStore>());
  stores.push_back(std::make_unique<KeyFileStore>(KeyFileStore::DefaultFilePath()));
  return std::make_unique<SodiumDataProtection>(std::move(stores));
}

std::optional<QByteArray> SodiumDataProtection::ExistingKey() {
  if (key_) return key_;
  for (const auto& store : key_stores_) {
    std::optional<QByteArray> key = store->LoadKey();
    if (key && key->size() == crypto_secretbox_KEYBYTES) {
      key_ = key;
      return key_;
    }
  }
  return std::nullopt;
}

std::optional<QByteArray> SodiumDataProtection::KeyForWriting() {
  if (ExistingKey()) return key_;
  QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
  randombytes_buf(key.data(), size_t(key.size()));
  for (const auto& store : key_stores_) {
    // Read back rather than trust the write: another instance may have won a
    // race to create the key file.
    if (store->SaveKey(key) || store->LoadKey()) {
      key_.reset();
      return ExistingKey();
    }
  }
  return std::nullopt;
}

QString SodiumDataProtection::Protect(const QString& secret) {
  if (!SodiumReady()) return {};
  const std::optional<QByteArray> key = KeyForWriting();
  if (!key) return {};
  const QByteArray plain = secret.toUtf8();
  QByteArray sealed(1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                    Qt::Uninitialized);
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  out[0] = kFormatVersion;
  unsigned char* nonce = out + 1;
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.constData()),
                        size_t(plain.size()), nonce,
                        reinterpret_cast<const unsigned char*>(key->constData()));
  return QString::fromLatin1(sealed.toBase64());
}

bool SodiumDataProtection::IsProtectedForm(const QString& stored) const {
  return SealedBytes(stored).has_value();
}

std::optional<QString> SodiumDataProtection::Unprotect(const QString& stored) {
  if (!SodiumReady()) return std::nullopt;
  const std::optional<QByteArray> sealed = SealedBytes(stored);
  if (!sealed) return std::nullopt;
  // The key that seals now need not be the one that sealed this value: while
  // the keyring was not answering, the key file's key sealed it. Every key
  // the user has is tried; the stored value is left as it is.
  for (const auto& store : key_stores_) {
    const std::optional<QByteArray> key = store->LoadKey();
    if (!key || key->size() != crypto_secretbox_KEYBYTES) continue;
    if (std::optional<QString> secret = OpenSealed(*sealed, *key)) return secret;
  }
  return std::nullopt;
}

}  // namespace scrapwell
