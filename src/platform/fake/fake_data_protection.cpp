/*
 * Protect puts the marker in front of the secret's UTF-8 bytes, each XOR-ed with one fixed byte,
 * and Base64-encodes the whole. Unprotect checks the marker, strips it and XORs again, which
 * restores the bytes.
 */
#include "platform/fake/fake_data_protection.h"

namespace scrapwell {
namespace {

constexpr char kMarker[] = "fake-protected:";

QByteArray Scramble(QByteArray bytes) {
  for (char& c : bytes) c = static_cast<char>(c ^ 0x5A);
  return bytes;
}

}  // namespace

QString FakeDataProtection::Protect(const QString& secret) {
  // The count rises even when protecting fails, and a failure returns an empty string.
  ++protect_count_;
  if (fail_protect_) return QString();
  return QString::fromLatin1((kMarker + Scramble(secret.toUtf8())).toBase64());
}

bool FakeDataProtection::IsProtectedForm(const QString& stored) const {
  const auto decoded =
      QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  return decoded && decoded.decoded.startsWith(kMarker);
}

std::optional<QString> FakeDataProtection::Unprotect(const QString& stored) {
  if (key_unavailable_ || !IsProtectedForm(stored)) return std::nullopt;
  const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1());
  // sizeof counts the closing null, so subtracting one gives the marker's length.
  return QString::fromUtf8(Scramble(decoded.decoded.mid(sizeof(kMarker) - 1)));
}

}  // namespace scrapwell
