/*
 * Splits a server setting into host and optional port, allowing only host-name or IPv6 characters
 * in the host. A leading '[' selects the bracketed IPv6 form, else the host ends at the first
 * colon; a port must be 1..65535, and none keeps the default.
 */
#include "mail/smtp_server.h"

#include <algorithm>

namespace scrapwell {
namespace {

bool IsHostNameChar(QChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

bool IsIpv6Char(QChar c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
         c == '.';
}

std::optional<int> ParsePort(const QString& text) {
  // More than five digits is refused before toInt, so long digit strings cannot overflow; "99999"
  // passes here and fails the range check.
  if (text.isEmpty() || text.size() > 5) return std::nullopt;
  for (QChar c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const int port = text.toInt();
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace

std::optional<SmtpServer> ParseSmtpServer(const QString& setting) {
  const QString text = setting.trimmed();
  SmtpServer server;
  QString port_text;
  if (text.startsWith('[')) {
    const qsizetype close = text.indexOf(']');
    if (close < 0) return std::nullopt;
    server.host = text.mid(1, close - 1);
    const QString rest = text.mid(close + 1);
    if (!rest.isEmpty()) {
      if (!rest.startsWith(':')) return std::nullopt;
      port_text = rest.mid(1);
      // A colon with no digits after it, as in "[::1]:", is refused, not read as the default port.
      if (port_text.isEmpty()) return std::nullopt;
    }
    if (server.host.isEmpty() || !std::all_of(server.host.begin(), server.host.end(), IsIpv6Char)) {
      return std::nullopt;
    }
  } else {
    // Only the first colon splits: "host:25:1" leaves "25:1" as the port, which ParsePort refuses.
    const qsizetype colon = text.indexOf(':');
    server.host = colon < 0 ? text : text.left(colon);
    if (colon >= 0) {
      port_text = text.mid(colon + 1);
      if (port_text.isEmpty()) return std::nullopt;
    }
    if (server.host.isEmpty() ||
        !std::all_of(server.host.begin(), server.host.end(), IsHostNameChar)) {
      return std::nullopt;
    }
  }
  if (!port_text.isEmpty()) {
    const std::optional<int> port = ParsePort(port_text);
    if (!port) return std::nullopt;
    server.port = *port;
  }
  return server;
}

}  // namespace scrapwell
