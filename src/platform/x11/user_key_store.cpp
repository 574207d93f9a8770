// libsecret's GLib headers use names that Qt defines as macros ("signals"),
// so they come first.
#include <libsecret/secret.h>
// clang-format off
#include "platform/x11/user_key_store.h"
// clang-format on

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace scrapwell {
namespace {

// The schema that both the lookup and the store name the key by: one string attribute, "purpose",
// with the list ended by a nullptr name. It is static so the pointer handed to libsecret stays
// valid across calls, and a stored key is found again only under this same schema name and
// attribute.
const SecretSchema* KeySchema() {
  static const SecretSchema schema = {
      "org.scrapwell.SecretKey",
      SECRET_SCHEMA_NONE,
      {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// The value given to "purpose" on both load and save; changing it would leave an earlier stored
// key unfound, and a new one would be made.
constexpr char kPurpose[] = "stored-password-key";

}  // namespace

bool SecretServiceKeyStore::SessionBusAvailable() {
  // Without a session bus libsecret would try to auto-launch one; there is no
  // keyring to find that way, only a delay.
  return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

std::optional<QByteArray> SecretServiceKeyStore::LoadKey() {
  if (!SessionBusAvailable()) return std::nullopt;
  GError* error = nullptr;
  // Blocks until the keyring answers. The attribute pairs end with nullptr. A lookup that matches
  // no item returns nullptr with no error set.
  gchar* stored =
      secret_password_lookup_sync(KeySchema(), nullptr, &error, "purpose", kPurpose, nullptr);
  if (error != nullptr) {
    g_error_free(error);
    return std::nullopt;
  }
  if (stored == nullptr) return std::nullopt;
  // The key is kept as base64 text because the keyring stores strings. A damaged entry decodes to
  // a key of the wrong size, which the callers reject by checking its length.
  QByteArray key = QByteArray::fromBase64(QByteArray(stored));
  secret_password_free(stored);
  return key;
}

bool SecretServiceKeyStore::SaveKey(const QByteArray& key) {
  if (!SessionBusAvailable()) return false;
  GError* error = nullptr;
  const QByteArray encoded = key.toBase64();
  // Stored into the default collection under a visible label. A set error counts as failure even
  // if the call reported success.
  const gboolean stored = secret_password_store_sync(KeySchema(), SECRET_COLLECTION_DEFAULT,
                                                     "Scrapwell password key", encoded.constData(),
                                                     nullptr, &error, "purpose", kPurpose, nullptr);
  if (error != nullptr) {
    g_error_free(error);
    return false;
  }
  return stored;
}

KeyFileStore::KeyFileStore(QString file_path) : file_path_(std::move(file_path)) {}

QString KeyFileStore::DefaultFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/Scrapwell/secret.key";
}

std::optional<QByteArray> KeyFileStore::LoadKey() {
  QFile file(file_path_);
  // No file yet, or an unreadable one, reads as no key, so the caller goes on to make one.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // trimmed drops the newline that SaveKey writes after the base64 text.
  return QByteArray::fromBase64(file.readAll().trimmed());
}

bool KeyFileStore::SaveKey(const QByteArray& key) {
  const QString folder = QFileInfo(file_path_).absolutePath();
  // Only a folder made here is set to 0700; a folder that already existed keeps its mode, and so
  // do any parents that mkpath creates.
  if (!QDir(folder).exists()) {
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
  }
  // O_EXCL: never replace a key that may already protect stored passwords.
  const int fd = ::open(QFile::encodeName(file_path_).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // This also fails when the file already exists (EEXIST); the caller then reads that file's key
  // back instead.
  if (fd < 0) return false;
  const QByteArray encoded = key.toBase64() + "\n";
  // A short write returns false.
  const bool written = ::write(fd, encoded.constData(), encoded.size()) == encoded.size();
  // Flushed to disk before returning, so the key is there before any value sealed with it is
  // stored.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return written && synced;
}

}  // namespace scrapwell
