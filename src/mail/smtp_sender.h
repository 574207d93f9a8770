#pragma once

#include <atomic>
#include <mutex>

#include "mail/smtp_request.h"
#include "mail/smtp_transport.h"

namespace scrapwell {

// What the libcurl callbacks of one send share (defined with them).
struct SmtpConversation;

// One SMTP conversation through libcurl: connect, STARTTLS as the request's
// TLS mode says (the server's certificate and name always verified), the
// login when the request has a user, the message (MIME: the body as text,
// the attachment in base64), QUIT.
//
// A login is only ever sent over TLS: a request with a user and
// SmtpTls::kTryStartTls is refused before connecting. "ok" means the server
// accepted the message (its answer to the end of the data).
class SmtpSender : public SmtpTransport {
 public:
  SmtpSender();
  SmtpSender(const SmtpSender&) = delete;
  SmtpSender& operator=(const SmtpSender&) = delete;

  // Sends `request`, reporting through `events` on the calling thread.
  // Blocks until the message is sent, the send fails or it is cancelled:
  // call it on a thread of its own. One send per sender.
  SmtpResult Send(const SmtpRequest& request, const SmtpEvents& events = {}) override;

  // Ends the send at once, from any thread: a running one stops waiting and
  // drops its connection (the result says "Cancelled"); one not begun yet
  // does not begin.
  void Cancel() override;

 private:
  SmtpResult Converse(const SmtpRequest& request, SmtpConversation& conversation);

  std::atomic<bool> cancelled_{false};
  // Guards `multi_`, which Cancel wakes while Send waits on it.
  std::mutex mutex_;
  // The libcurl multi handle (CURLM*) while the send waits on the network.
  void* multi_ = nullptr;
};

}  // namespace scrapwell
