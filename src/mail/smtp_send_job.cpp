#include "mail/smtp_send_job.h"

#include <QThread>

namespace scrapwell {

SmtpSendJob::SmtpSendJob(SmtpTransportFactory make_transport)
    : QObject(nullptr), make_transport_(std::move(make_transport)) {}

SmtpSendJob::~SmtpSendJob() = default;

void SmtpSendJob::Start(SmtpRequest request) {
  if (running() || released_) return;
  QString error = "E-mail is not available in this installation";
  sender_ = make_transport_ ? make_transport_(&error) : nullptr;
  if (!sender_) {
    result_ = {false, error};
    emit Finished(result_);
    return;
  }
  // The thread uses the job's sender and reports through the job's signals:
  // the job outlives the thread (Release waits for its end), and Qt queues
  // each signal to the receivers' thread.
  thread_ = QThread::create([this, request = std::move(request)] {
    SmtpEvents events;
    events.status = [this](const QString& text) { emit Status(text); };
    events.progress = [this](qint64 sent, qint64 total) { emit Progress(sent, total); };
    result_ = sender_->Send(request, events);
  });
  connect(thread_, &QThread::finished, this, &SmtpSendJob::ThreadEnded, Qt::QueuedConnection);
  thread_->start();
}

void SmtpSendJob::Cancel() {
  if (sender_) sender_->Cancel();
}

void SmtpSendJob::Release() {
  released_ = true;
  disconnect(this, nullptr, nullptr, nullptr);
  if (!running()) {
    delete this;
    return;
  }
  Cancel();
}

void SmtpSendJob::ThreadEnded() {
  // `finished` comes just before the thread's very end.
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  if (released_) {
    deleteLater();
    return;
  }
  emit Finished(result_);
}

}  // namespace scrapwell
