#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "mail/smtp_request.h"

namespace scrapwell {

// One SMTP conversation (see SmtpSender, which the program loads from a
// module of its own: see SmtpModule).
class SmtpTransport {
 public:
  virtual ~SmtpTransport() = default;
  // Sends `request`, reporting through `events` on the calling thread;
  // blocks until the send ends. One send per transport.
  virtual SmtpResult Send(const SmtpRequest& request, const SmtpEvents& events) = 0;
  // Ends the send at once, from any thread.
  virtual void Cancel() = 0;
};

// Makes a transport for one send; null, with the reason in `error`, when
// there is none to be had.
using SmtpTransportFactory = std::function<std::unique_ptr<SmtpTransport>(QString* error)>;

}  // namespace scrapwell
