#pragma once

#include <QString>
#include <functional>

#include "mail/smtp_server.h"

namespace scrapwell {

// How the conversation with the server is protected.
enum class SmtpTls {
  // STARTTLS when the server offers it, else in clear. For a message sent
  // without a login: there is no password to lose.
  kTryStartTls,
  // STARTTLS or nothing: a server that does not offer it is refused before
  // anything else is said, so a login is never sent in clear.
  kRequireStartTls,
  // TLS from the first byte (the submission port 465).
  kImplicitTls,
};

// How the connection is made beyond what the user set: the time limits and
// the certificate authorities trusted. The defaults are the program's; tests
// shorten the limits and trust a test authority of their own.
struct SmtpTransportOptions {
  // Resolving the name, the TCP connection, the greeting, TLS and the login
  // must be done within this time.
  int connect_timeout_ms = 15000;
  // A transfer that moves less than `low_speed_bytes` a second for this
  // long, or a server that takes this long to answer a command, ends the
  // send.
  int stall_timeout_s = 60;
  int low_speed_bytes = 1;
  // A PEM file of the certificate authorities that may vouch for the server;
  // empty: the system's.
  QString ca_file;
};

// One message to send: where, as whom, and what.
struct SmtpRequest {
  SmtpServer server;
  SmtpTls tls = SmtpTls::kTryStartTls;
  // Empty: no login.
  QString user;
  // A secret: never logged, shown or written anywhere.
  QString password;
  // Single addresses (checked by IsSingleMailAddress).
  QString from;
  QString reply_to;
  QString to;
  QString subject;
  // Plain text, lines ended by CR LF.
  QString body;
  // The file attached; no attachment when `attachment_path` is empty.
  QString attachment_path;
  QString attachment_name;
  QString attachment_type;
  SmtpTransportOptions transport;
};

// How a send ended. `error` says why it failed, for the user and the tests;
// it never holds the password.
struct SmtpResult {
  bool ok = false;
  QString error;
};

// What a send reports while it runs, on the sending thread. Either may be
// empty.
struct SmtpEvents {
  // Where the conversation is: "Connecting to host:25", "Connected",
  // "Starting TLS", "Logging in", "Sending message", "Disconnecting",
  // "Disconnected".
  std::function<void(const QString& status)> status;
  // Bytes of the message sent so far and its whole size (0 until known).
  std::function<void(qint64 sent, qint64 total)> progress;
};

}  // namespace scrapwell
