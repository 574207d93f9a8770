#pragma once

#include <QString>
#include <optional>

namespace scrapwell {

// The SMTP port when the setting names none.
inline constexpr int kDefaultSmtpPort = 25;
// The submission port whose conversation is in TLS from the first byte.
inline constexpr int kImplicitTlsSmtpPort = 465;

struct SmtpServer {
  // A host name, an IPv4 address, or an IPv6 address without its brackets.
  QString host;
  int port = kDefaultSmtpPort;
};

// The server of the "smtpserver" setting: "host", "host:port", "[v6]" or
// "[v6]:port", surrounding white space ignored. Nothing for an empty host, a
// port outside 1..65535, or a host with any character that has no place in
// a host name (spaces, '/', '@', line breaks...): the host goes into a URL,
// and a setting must never be able to change anything there but the host.
std::optional<SmtpServer> ParseSmtpServer(const QString& setting);

}  // namespace scrapwell
