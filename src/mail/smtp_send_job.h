#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "mail/smtp_request.h"
#include "mail/smtp_transport.h"

class QThread;

namespace scrapwell {

// Sends one message at a time through a transport on a thread of its own, so
// the window goes on answering however long the server takes, and reports
// on the thread the job lives in (the GUI thread).
//
// The owner lets go of a job with Release(), never by deleting it: a send
// that is still running is cancelled and the job deletes itself once its
// thread has ended. Letting go never waits, so a window closes at once even
// while the send is still stuck in a name lookup.
class SmtpSendJob : public QObject {
  Q_OBJECT
 public:
  // Each send gets a transport from `make_transport`; a send that gets
  // none reports Finished, with the reason, before Start returns.
  explicit SmtpSendJob(SmtpTransportFactory make_transport);

  // Starts sending `request`; nothing while a send runs.
  void Start(SmtpRequest request);
  // Ends the running send as soon as it can; Finished reports "Cancelled".
  void Cancel();
  bool running() const { return thread_ != nullptr; }
  // Cancels a running send and deletes the job: now when idle, else once
  // its thread has ended. No signal arrives after this.
  void Release();

 signals:
  // The SmtpEvents of the running send.
  void Status(const QString& text);
  void Progress(qint64 sent, qint64 total);
  // The send has ended and its thread is gone.
  void Finished(const SmtpResult& result);

 private:
  ~SmtpSendJob() override;
  void ThreadEnded();

  SmtpTransportFactory make_transport_;
  std::unique_ptr<SmtpTransport> sender_;
  QThread* thread_ = nullptr;
  // Written by the thread, read once it has ended.
  SmtpResult result_;
  bool released_ = false;
};

}  // namespace scrapwell
