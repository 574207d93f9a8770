/*
 * Decides whether a string is one bare e-mail address. The string is split at its only '@'; each
 * side is checked character by character against its own set, and the domain's dots are checked
 * last.
 */
#include "mail/mail_address.h"

namespace scrapwell {
namespace {

// RFC 5321 limits a whole address to 254 characters.
constexpr qsizetype kMaxAddressLength = 254;

bool IsDomainChar(QChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

bool IsLocalPartChar(QChar c) {
  // Rejects control characters, the space, DEL and everything outside ASCII, so CR and LF can
  // never pass.
  if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) return false;
  return !QStringLiteral(",;<>()[]:\"\\@").contains(c);
}

}  // namespace

bool IsSingleMailAddress(const QString& text) {
  if (text.size() > kMaxAddressLength) return false;
  const qsizetype at = text.indexOf('@');
  // at <= 0 covers both "no '@'" (-1) and an empty local part. A differing lastIndexOf means a
  // second '@'. An '@' at the end leaves an empty domain.
  if (at <= 0 || at != text.lastIndexOf('@') || at == text.size() - 1) return false;
  const QStringView local = QStringView(text).left(at);
  const QStringView domain = QStringView(text).mid(at + 1);
  for (QChar c : local) {
    if (!IsLocalPartChar(c)) return false;
  }
  for (QChar c : domain) {
    if (!IsDomainChar(c)) return false;
  }
  // Rejects empty labels such as "a@.x", "a@x." and "a@x..y".
  return !domain.startsWith('.') && !domain.endsWith('.') && !domain.contains(u"..");
}

}  // namespace scrapwell
