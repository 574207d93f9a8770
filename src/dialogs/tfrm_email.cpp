/*
 * Runs the e-mail dialog. The constructor builds the controls, connects the send job's Status,
 * Progress and Finished signals to the status bar, the progress bar and Finish, and fills the
 * recipient list from the history file. SendClick checks the address, records it in the history,
 * writes the attachment through the services, composes the request and hands it to the
 * SmtpSendJob. Finish re-enables Send and reports the outcome through SendEnded. done cancels the
 * job before the dialog closes, and the destructor calls Release on the job.
 */
#include "dialogs/tfrm_email.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "dialogs/dialog_placement.h"
#include "mail/mail_address.h"
#include "mail/recipient_history.h"
#include "mail/smtp_send_job.h"
#include "store/error_guard.h"

namespace scrapwell {

TfrmEmail::TfrmEmail(QWidget* owner, EmailDialogServices services)
    : QDialog(owner), s_(std::move(services)), job_(new SmtpSendJob(s_.make_transport)) {
  setObjectName("frmEmail");
  setWindowTitle("Send Clip to Email Recipient");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  Label1 = new QLabel("Send to this email address :");
  cboEmail = new QComboBox;
  cboEmail->setObjectName("cboEmail");
  cboEmail->setEditable(true);
  // With NoInsert, typing an address never adds it to the list; only FillRecipientList adds items,
  // from the history file.
  cboEmail->setInsertPolicy(QComboBox::NoInsert);
  cboEmail->setMaxVisibleItems(8);
  cboEmail->completer()->setCompletionMode(QCompleter::InlineCompletion);
  cboEmail->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  cboEmail->setMinimumWidth(320);
  Label1->setBuddy(cboEmail);

  btnSend = new QPushButton("Send");
  btnSend->setObjectName("btnSend");
  btnSend->setDefault(true);
  btnCancel = new QPushButton("Cancel");
  btnCancel->setObjectName("btnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSend);
  buttons->addWidget(btnCancel);

  ProgressBar1 = new QProgressBar;
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setValue(0);
  StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(cboEmail);
  layout->addLayout(buttons);
  layout->addWidget(ProgressBar1);
  layout->addWidget(StatusBar1);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // "Send" may read the clip from the store (write_attachment).
  connect(btnSend, &QPushButton::clicked, this, Guarded([this] { SendClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(job_, &SmtpSendJob::Status, this, [this](const QString& text) { SetStatus(text); });
  connect(job_, &SmtpSendJob::Progress, this, [this](qint64 sent, qint64 total) {
    // A total of zero or less leaves the bar at the 0 to 100 range that SendClick set, so the bar
    // never gets an empty range.
    if (total <= 0) return;
    // The bar counts kilobytes begun: its range is an int, a message's size
    // need not be.
    const auto kilobytes = [](qint64 bytes) { return static_cast<int>((bytes + 1023) / 1024); };
    ProgressBar1->setRange(0, kilobytes(total));
    ProgressBar1->setValue(kilobytes(sent));
  });
  connect(job_, &SmtpSendJob::Finished, this, &TfrmEmail::Finish);

  FillRecipientList();
  SetStatus(QString());
  // With no recipient yet, typing goes into the recipient box; "Send" would
  // only say the address is invalid.
  if (cboEmail->currentText().trimmed().isEmpty()) {
    cboEmail->setFocus();
  } else {
    btnSend->setFocus();
  }
}

TfrmEmail::~TfrmEmail() { job_->Release(); }

void TfrmEmail::Run(QWidget* owner, EmailDialogServices services) {
  TfrmEmail dialog(owner, std::move(services));
  PlaceOverOwner(dialog, owner);
  dialog.exec();
}

QString TfrmEmail::HistoryPath() const { return QDir(s_.data_folder).filePath(kEmailHistoryFile); }

void TfrmEmail::FillRecipientList() {
  // Refilling an editable list clears its text; what was typed stays.
  const QString typed = cboEmail->currentText();
  cboEmail->clear();
  cboEmail->addItems(ReadRecipientHistory(HistoryPath()));
  cboEmail->setEditText(typed);
}

QString TfrmEmail::StatusText() const { return StatusBar1->currentMessage(); }

void TfrmEmail::SetStatus(const QString& text, const QString& detail) {
  StatusBar1->showMessage(text);
  StatusBar1->setToolTip(detail);
}

void TfrmEmail::SendClick() {
  // A click while a send runs is ignored, even though Send is also disabled during that time.
  if (job_->running()) return;
  // The bar restarts at 0 of 100 until the job's first Progress signal sets the kilobyte range.
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  const QString recipient = cboEmail->currentText().trimmed();
  if (!IsSingleMailAddress(recipient)) {
    SetStatus(kEmailRecipientRefusedText, "Enter one address, such as name@example.com");
    return;
  }
  // The list is refilled only when AddRecipientToHistory returns true.
  if (AddRecipientToHistory(HistoryPath(), recipient)) FillRecipientList();

  // Without a write_attachment service the attachment is empty, so the send stops just below on
  // its empty path.
  const MailAttachment attachment = s_.write_attachment ? s_.write_attachment() : MailAttachment{};
  if (attachment.path.isEmpty()) {
    SetStatus("Unable to Save " + attachment.name);
    // Each failure after the address check emits SendEnded(false), even though the job never ran.
    // An invalid address emits nothing.
    emit SendEnded(false);
    return;
  }
  QString why_not;
  std::optional<SmtpRequest> request =
      ComposeClipMail(s_.account, recipient, attachment, s_.transport, why_not);
  if (!request) {
    SetStatus(kEmailFailedText, why_not);
    emit SendEnded(false);
    return;
  }
  // Send stays disabled until Finish runs from the job's Finished signal.
  btnSend->setEnabled(false);
  SetStatus(QString());
  job_->Start(std::move(*request));
}

void TfrmEmail::Finish(const SmtpResult& result) {
  btnSend->setEnabled(true);
  if (result.ok) {
    SetStatus(kEmailSentText);
  } else {
    SetStatus(kEmailFailedText, result.error);
  }
  emit SendEnded(result.ok);
}

void TfrmEmail::done(int result) {
  // Cancel, Esc and the close box all end in done. Cancelling here first stops a running send
  // whichever of them closed the dialog.
  job_->Cancel();
  QDialog::done(result);
}

}  // namespace scrapwell
