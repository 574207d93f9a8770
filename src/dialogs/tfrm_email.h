#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "mail/clip_mail.h"
#include "mail/smtp_request.h"
#include "mail/smtp_transport.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace scrapwell {

class SmtpSendJob;

inline constexpr char kEmailSentText[] = "All Done!";
inline constexpr char kEmailFailedText[] = "Unable to Connect";
inline constexpr char kEmailRecipientRefusedText[] = "Invalid Email Address";

// What the e-mail dialog works with.
struct EmailDialogServices {
  // Holds the recipient history (kEmailHistoryFile).
  QString data_folder;
  SmtpAccount account;
  // Writes the clip's attachment into the data folder; called at every
  // "Send". The path is empty when the file could not be written.
  std::function<MailAttachment()> write_attachment;
  SmtpTransportOptions transport{};
  // Makes the SMTP conversation of each send (see SmtpSendJob).
  SmtpTransportFactory make_transport{};
};

// "Send Clip to Email Recipient": the recipient (an editable list of the
// addresses used before, completed as typed), "Send", "Cancel", a progress
// bar and a status bar.
//
// "Send" takes one address only: anything else ("a@x.com, b@y.com", a line
// break) is refused with kEmailRecipientRefusedText, before anything is
// written or sent. A new address joins the history and the list at once,
// whether the message then goes or not. The attachment is written, the
// message goes out on a thread of its own ("Send" is off meanwhile, the
// status bar shows how far it got, the progress bar the bytes sent), and
// the status bar ends with kEmailSentText when the server accepted the
// message, else kEmailFailedText (the reason in its tool tip). The dialog
// stays open for another try or another recipient.
//
// "Cancel", Esc and the close box close the dialog at once, also during a
// send: that send is cancelled and ends in the background.
class TfrmEmail : public QDialog {
  Q_OBJECT
 public:
  TfrmEmail(QWidget* owner, EmailDialogServices services);
  ~TfrmEmail() override;

  // Shows the dialog modally, centred over `owner` (on the screen when that
  // would leave part of it off the screen).
  static void Run(QWidget* owner, EmailDialogServices services);

  void SendClick();
  QString StatusText() const;
  // The job that sends (tests watch a cancelled send end).
  SmtpSendJob* job() const { return job_; }

  QLabel* Label1 = nullptr;
  QComboBox* cboEmail = nullptr;
  QPushButton* btnSend = nullptr;
  QPushButton* btnCancel = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 signals:
  // A send has ended and the status bar says how.
  void SendEnded(bool sent);

 public slots:
  // Closing cancels a send that still runs.
  void done(int result) override;

 private:
  QString HistoryPath() const;
  void FillRecipientList();
  void SetStatus(const QString& text, const QString& detail = QString());
  void Finish(const SmtpResult& result);

  EmailDialogServices s_;
  SmtpSendJob* job_ = nullptr;
};

}  // namespace scrapwell
