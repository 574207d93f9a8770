// "Send Clip to Email Recipient" against a real SMTP server on 127.0.0.1:
// the statuses, the recipient history and list, what is refused before
// anything is sent, and Cancel during a send that never ends by itself.
#include "dialogs/tfrm_email.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <memory>

#include "mail/recipient_history.h"
#include "mail/smtp_send_job.h"
#include "mail/smtp_sender.h"
#include "support/smtp_test_server.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// The account's password; servers that require a login are set up with "user:" plus this, so a
// login only succeeds with it.
constexpr char kPassword[] = "s3cret-pw";

// TestCertificates is shared by the whole suite and made once; each test stops at SetUp if it
// failed.
class TfrmEmailTest : public TempFolderTest {
 protected:
  static void SetUpTestSuite() { certificates_ = new TestCertificates; }
  static void TearDownTestSuite() { delete certificates_; }
  void SetUp() override { ASSERT_TRUE(certificates_->ok()) << "openssl could not make the CA"; }

  // Builds the dialog's services and shows a new dialog, which replaces any earlier one. History
  // goes to the temp folder, and the transport trusts only the test CA. The SMTP conversation is
  // supplied only while with_transport_ holds.
  TfrmEmail& Open(const QString& server, const QString& user = {}) {
    EmailDialogServices services;
    services.data_folder = folder();
    services.account = {"me@sender.test", server, user, kPassword};
    // Counts every attachment write, so refused addresses can be shown to write none.
    services.write_attachment = [this] {
      ++attachments_written_;
      WriteFile(PathOf("clip.rtf"), "{\\rtf1 the clip}");
      return MailAttachment{PathOf("clip.rtf"), "clip.rtf", "application/rtf"};
    };
    if (with_transport_) {
      services.make_transport = [](QString*) { return std::make_unique<SmtpSender>(); };
    }
    services.transport.ca_file = certificates_->ca_file();
    // Both limits are far longer than any wait here, so the cancel test's one second cannot be met
    // by a timeout.
    services.transport.connect_timeout_ms = 60000;
    services.transport.stall_timeout_s = 60;
    dialog_ = std::make_unique<TfrmEmail>(nullptr, std::move(services));
    dialog_->show();
    return *dialog_;
  }
  // Types the recipient and clicks "Send"; true once a send has ended (false
  // when none began).
  bool Send(const QString& recipient) {
    // The spy exists before the click, so a SendEnded emitted during the click itself is still
    // caught.
    QSignalSpy ended(dialog_.get(), &TfrmEmail::SendEnded);
    dialog_->cboEmail->setEditText(recipient);
    QTest::mouseClick(dialog_->btnSend, Qt::LeftButton);
    // With no job running after the click, the send either ended during it or never began; the spy
    // tells which. Otherwise the test waits up to 20 s.
    if (!dialog_->job()->running()) return !ended.isEmpty();
    return ended.wait(20000);
  }
  // False: the dialog gets no SMTP conversation, as where the module that
  // holds it is missing.
  bool with_transport_ = true;
  QStringList ListedRecipients() const {
    QStringList items;
    for (int i = 0; i < dialog_->cboEmail->count(); ++i)
      items.append(dialog_->cboEmail->itemText(i));
    return items;
  }
  // Raw bytes, so the CRLF line ending is checked too.
  QByteArray History() const { return ReadFile(PathOf(kEmailHistoryFile)); }

  static TestCertificates* certificates_;
  std::unique_ptr<TfrmEmail> dialog_;
  int attachments_written_ = 0;
};

TestCertificates* TfrmEmailTest::certificates_ = nullptr;

// Typing at once goes into the empty recipient box, not to "Send".
TEST_F(TfrmEmailTest, TheEmptyRecipientBoxHasTheFocus) {
  // A remembered recipient exists, yet the box must start empty.
  WriteFile(PathOf(kEmailHistoryFile), "friend@example.test\n");
  // Send is never clicked here, so this address only fills the account.
  TfrmEmail& dialog = Open("127.0.0.1:1");
  ASSERT_TRUE(dialog.cboEmail->currentText().isEmpty());
  const QWidget* focus = dialog.focusWidget();
  // An editable combo box can hand its focus to its line edit, so either widget counts.
  EXPECT_TRUE(focus == dialog.cboEmail || focus == dialog.cboEmail->lineEdit())
      << (focus ? focus->objectName().toStdString() : "nothing");
}

TEST_F(TfrmEmailTest, SendingTwiceSendsTwoMessagesAndRemembersTheRecipientOnce) {
  SmtpTestServer server;
  ASSERT_NE(server.port(), 0);
  TfrmEmail& dialog = Open(server.address());
  EXPECT_EQ(dialog.windowTitle(), "Send Clip to Email Recipient");
  EXPECT_TRUE(ListedRecipients().isEmpty());
  EXPECT_TRUE(dialog.StatusText().isEmpty());

  ASSERT_TRUE(Send("you@recipient.test"));
  EXPECT_EQ(dialog.StatusText(), "All Done!");
  EXPECT_TRUE(dialog.btnSend->isEnabled());
  EXPECT_GT(dialog.ProgressBar1->maximum(), 0);
  EXPECT_EQ(dialog.ProgressBar1->value(), dialog.ProgressBar1->maximum());
  // The history keeps one line per recipient, ended by CRLF; the second send to the same address
  // adds nothing.
  EXPECT_EQ(History(), "you@recipient.test\r\n");
  EXPECT_EQ(ListedRecipients(), QStringList{"you@recipient.test"});

  ASSERT_TRUE(Send("you@recipient.test"));
  EXPECT_EQ(dialog.StatusText(), "All Done!");
  EXPECT_EQ(History(), "you@recipient.test\r\n");
  // The attachment is written afresh for every send.
  EXPECT_EQ(attachments_written_, 2);
  const std::vector<QJsonObject> messages = server.Messages();
  ASSERT_EQ(messages.size(), 2u);
  for (const QJsonObject& message : messages) {
    EXPECT_EQ(message["rcpt_tos"].toArray(), QJsonArray({"you@recipient.test"}));
    EXPECT_EQ(message["headers"].toObject()["Subject"].toString(), "Scrapwell Clip");
  }
}

// What each kind of server ends in: a login only over STARTTLS with a
// verified certificate, never to a server that would take it in clear.
TEST_F(TfrmEmailTest, TheStatusSaysWhetherTheServerTookTheMessage) {
  const struct {
    const char* name;
    bool server_runs;
    bool starttls;
    bool auth_in_clear;
    const char* user;
    const char* status;
  } cases[] = {
      {"STARTTLS and login", true, true, false, "me", "All Done!"},
      {"no login, no STARTTLS", true, false, false, "", "All Done!"},
      {"login, no STARTTLS", true, false, true, "me", "Unable to Connect"},
      {"closed port", false, false, false, "", "Unable to Connect"},
  };
  // "login, no STARTTLS" fails because the client will not log in without STARTTLS, even though
  // the server would accept a login in clear.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpServerOptions options;
    if (c.starttls) options.tls = certificates_;
    // An empty user leaves the server without any login.
    if (*c.user) options.auth = QString(c.user) + ":" + kPassword;
    options.auth_in_clear = c.auth_in_clear;
    std::unique_ptr<SmtpTestServer> server;
    if (c.server_runs) server = std::make_unique<SmtpTestServer>(options);
    const QString address =
        server ? server->address() : "127.0.0.1:" + QString::number(ClosedPort());
    // Each case starts with no history, so the listed recipients are exactly this case's one.
    QFile::remove(PathOf(kEmailHistoryFile));
    Open(address, c.user);

    ASSERT_TRUE(Send("you@recipient.test"));
    EXPECT_EQ(dialog_->StatusText(), c.status);
    EXPECT_TRUE(dialog_->btnSend->isEnabled());
    const bool sent = QString(c.status) == "All Done!";
    // The tooltip carries the failure's detail; it is empty exactly when the message went.
    EXPECT_EQ(dialog_->StatusBar1->toolTip().isEmpty(), sent);
    // The new recipient is listed whether or not the message went.
    EXPECT_EQ(ListedRecipients(), QStringList{"you@recipient.test"});
    if (!server) continue;
    EXPECT_EQ(server->Messages().size(), sent ? 1u : 0u);
    if (sent && *c.user) {
      EXPECT_TRUE(server->Messages()[0]["tls"].toBool());
      EXPECT_EQ(server->Messages()[0]["login"].toString(), c.user);
    }
    if (!sent) {
      // On failure the client never sent AUTH, so the password never crossed the line.
      EXPECT_FALSE(server->Commands().contains("AUTH"));
    }
  }
}

TEST_F(TfrmEmailTest, WithoutAnSmtpConversationSendFailsAndSaysWhy) {
  // Leaves make_transport unset, so the dialog has no SMTP conversation to run.
  with_transport_ = false;
  Open("127.0.0.1:" + QString::number(ClosedPort()));
  ASSERT_TRUE(Send("you@recipient.test"));
  EXPECT_EQ(dialog_->StatusText(), kEmailFailedText);
  EXPECT_EQ(dialog_->StatusBar1->toolTip(), "E-mail is not available in this installation");
  EXPECT_TRUE(dialog_->btnSend->isEnabled());
}

TEST_F(TfrmEmailTest, AnythingButOneAddressIsRefusedBeforeAnythingIsWrittenOrSent) {
  SmtpTestServer server;
  ASSERT_NE(server.port(), 0);
  Open(server.address());
  // Refused inputs: empty, blank, two addresses joined by comma or semicolon, a CRLF that smuggles
  // in a second RCPT, and a display-name form.
  for (const char* recipient :
       {"", "   ", "you@recipient.test, eve@evil.test", "you@recipient.test;eve@evil.test",
        "you@recipient.test\r\nRCPT TO:<eve@evil.test>", "You <you@recipient.test>"}) {
    SCOPED_TRACE(recipient);
    // No send begins, so the return value is not checked.
    Send(recipient);
    EXPECT_EQ(dialog_->StatusText(), "Invalid Email Address");
    EXPECT_TRUE(dialog_->btnSend->isEnabled());
  }
  // Refusal happens before any connection, history write or attachment.
  EXPECT_TRUE(server.Commands().isEmpty());
  EXPECT_FALSE(QFile::exists(PathOf(kEmailHistoryFile)));
  EXPECT_EQ(attachments_written_, 0);
}

TEST_F(TfrmEmailTest, CancelClosesAtOnceAndTheSendToASilentServerEndsWithinASecond) {
  SilentServer silent;
  ASSERT_NE(silent.port(), 0);
  TfrmEmail& dialog = Open(silent.address());
  QSignalSpy ended(&dialog, &TfrmEmail::SendEnded);
  dialog.cboEmail->setEditText("you@recipient.test");
  QTest::mouseClick(dialog.btnSend, Qt::LeftButton);
  // The click has returned while the server keeps the send waiting.
  QPointer<SmtpSendJob> job = dialog.job();
  ASSERT_TRUE(job);
  EXPECT_TRUE(job->running());
  EXPECT_FALSE(dialog.btnSend->isEnabled());
  // After 200 ms the silent server is still holding the job open.
  QTest::qWait(200);
  EXPECT_TRUE(job->running());
  EXPECT_TRUE(ended.isEmpty());

  QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The owner lets go of the dialog at once; the job ends on its own.
  dialog_.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return job.isNull(); }, 1000));
}

}  // namespace
}  // namespace scrapwell
