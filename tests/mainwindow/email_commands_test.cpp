// "Send Clip by Email" on a started window and a real store, through the real
// dialog, to a real SMTP server on 127.0.0.1: what the server receives for a
// text clip, a picture and a clip shown in part, and the information box
// while the account is not set.
#include "mainwindow/commands/email_commands.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>

#include "clip_list_fixture.h"
#include "clip_payloads.h"
#include "dialogs/tfrm_email.h"
#include "mail/clip_mail.h"
#include "mail/recipient_history.h"
#include "mail/smtp_sender.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/viewer/clip_document_loader.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "mainwindow/viewer/image_view.h"
#include "picture/bmp_file.h"
#include "picture/image_cache.h"
#include "richtext/rtf_writer.h"
#include "support/smtp_test_server.h"

namespace scrapwell {
namespace {

// Decodes `rtf` with ReadClipPayload into a throwaway document and returns its plain text, so
// tests compare what a clip says rather than the bytes of its markup.
QString RtfText(const QByteArray& rtf) {
  QTextDocument document;
  ReadClipPayload(rtf, document);
  return document.toPlainText();
}

// Each test gets a started window whose information boxes are recorded in messages_ instead of
// shown, and whose email commands send through a new SmtpSender with ten-second limits.
class EmailCommandsTest : public ClipListTest {
 protected:
  void SetUp() override {
    ClipListTest::SetUp();
    // Recording the text instead of showing a box keeps a modal box from blocking the test and
    // lets it check the exact wording.
    window_.set_message_box([this](const QString& text) { messages_.append(text); });
    SmtpTransportOptions transport;
    // Limits on connecting and on a stalled transfer keep a failed send from hanging the test well
    // before the 20-second wait in SendSelectedClip runs out.
    transport.connect_timeout_ms = 10000;
    transport.stall_timeout_s = 10;
    window_.email_commands().set_transport(transport);
    // The factory ignores its QString* argument and returns a new sender on each call.
    window_.email_commands().set_make_transport(
        [](QString*) { return std::make_unique<SmtpSender>(); });
  }

  // Inserts a clip of `type` into the work category with `payload` stored as is, its size set to
  // the payload's length, and returns the new clip's id.
  qint64 AddPayloadClip(const QString& type, const QByteArray& payload) {
    ClipRecord record;
    record.category_id = work_id_;
    record.name = "a clip";
    record.size = payload.size();
    record.date = "03/04/2011 15:04:05";
    record.type = type;
    return InsertClip(store(), record, payload);
  }
  // Lists the category's clips and selects the clip `clip_id`, which the
  // viewer then shows.
  void Select(qint64 clip_id) {
    // The list is refilled first so that RowOfClip finds a clip added after the last fill;
    // ShowSelectedClip then loads it, so the viewer's editor or picture can be read before
    // sending.
    list().FillClipList();
    list().SelectRow(model().RowOfClip(clip_id));
    window_.viewer().ShowSelectedClip();
  }
  void SetAccount(const QString& sender, const QString& server) {
    window_.settings().email = sender;
    window_.settings().smtpserver = server;
  }

  // Runs "Send Clip by Email"; while its dialog is open, sends to
  // `recipient` and records the status the send ended with. False when no
  // dialog opened.
  bool SendSelectedClip(const QString& recipient) {
    // The zero-interval timer fires only once an event loop runs, which here is the dialog's own
    // loop inside trigger(). trigger() therefore returns only after the lambda clicks Cancel. If
    // no dialog opens, the lambda finds no modal widget or is destroyed unfired, and opened stays
    // false.
    bool opened = false;
    QTimer open_dialog;
    open_dialog.setSingleShot(true);
    QObject::connect(&open_dialog, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<TfrmEmail*>(QApplication::activeModalWidget());
      if (!dialog) return;
      opened = true;
      // The spy exists before the click, so a SendEnded emitted during click() is already counted
      // and the wait is skipped.
      QSignalSpy ended(dialog, &TfrmEmail::SendEnded);
      dialog->cboEmail->setEditText(recipient);
      dialog->btnSend->click();
      if (ended.isEmpty()) ended.wait(20000);
      // The status is read before Cancel closes the dialog.
      status_ = dialog->StatusText();
      dialog->btnCancel->click();
    });
    open_dialog.start(0);
    window_.commands()[Command::mnuSMTP].trigger();
    return opened;
  }

  QStringList messages_;
  QString status_;
};

TEST_F(EmailCommandsTest, WithoutAnAddressOrAServerTheSettingsAreAskedForInstead) {
  Select(AddClip(work_id_, "a clip"));
  const struct {
    const char* sender;
    const char* server;
  } cases[] = {{"", "127.0.0.1:2525"}, {"me@sender.test", ""}, {"  ", "smtp.example.com"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender + std::string(" / ") + c.server);
    messages_.clear();
    SetAccount(c.sender, c.server);
    EXPECT_FALSE(SendSelectedClip("you@recipient.test"));
    EXPECT_EQ(messages_,
              QStringList{"You need to set your email address and SMTP server in Settings \n"
                          "before you can send email.  Select Tools/Options and then Internet."});
  }

  // Without a selected clip nothing happens at all.
  SetAccount("", "");
  // The account is blank here, so any command that reached the account check would add a message;
  // the empty list shows that neither command gets that far without a selection.
  selection().clearSelection();
  messages_.clear();
  for (Command command : {Command::mnuSMTP, Command::popEmail}) {
    window_.commands()[command].trigger();
  }
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(EmailCommandsTest, ATextClipArrivesAsClipRtfWithTheMessageTexts) {
  SmtpTestServer server;
  ASSERT_NE(server.port(), 0);
  SetAccount("me@sender.test", server.address());
  // A user for whom a password is stored but no login is set: none is tried.
  window_.settings().smtppass = "stored";
  Select(AddClip(work_id_, "Hello mail"));
  // Taken before sending, so the attachment can be compared byte for byte with RTF written from
  // the editor's document.
  const QByteArray shown_rtf = WriteRtf(*window_.viewer().EditView->document());

  ASSERT_TRUE(SendSelectedClip("you@recipient.test"));
  EXPECT_EQ(status_, "All Done!");
  const std::vector<QJsonObject> received = server.Messages();
  ASSERT_EQ(received.size(), 1u);
  const QJsonObject headers = received[0]["headers"].toObject();
  EXPECT_EQ(headers["From"].toString(), "me@sender.test");
  EXPECT_EQ(headers["Reply-To"].toString(), "me@sender.test");
  EXPECT_EQ(headers["To"].toString(), "you@recipient.test");
  EXPECT_EQ(headers["Subject"].toString(), "Scrapwell Clip");
  EXPECT_EQ(received[0]["body"].toString(), ClipMailBody());
  EXPECT_TRUE(received[0]["body"].toString().startsWith("Scrapwell Image Clip Attached ... \r\n"));
  EXPECT_FALSE(server.Commands().contains("AUTH"));

  const QJsonArray attachments = received[0]["attachments"].toArray();
  ASSERT_EQ(attachments.size(), 1);
  const QJsonObject attachment = attachments[0].toObject();
  EXPECT_EQ(attachment["filename"].toString(), "clip.rtf");
  EXPECT_EQ(attachment["content_type"].toString(), "application/rtf");
  const QByteArray sent = ReadFile(attachment["file"].toString());
  EXPECT_EQ(sent, shown_rtf);
  // The same bytes are also left in a clip.rtf file under the fixture's folder.
  EXPECT_EQ(sent, ReadFile(PathOf("clip.rtf")));
  EXPECT_EQ(RtfText(sent), "payload of Hello mail");
  // The recipient is added to the history file followed by CRLF.
  EXPECT_EQ(ReadFile(PathOf(kEmailHistoryFile)), "you@recipient.test\r\n");
}

TEST_F(EmailCommandsTest, APictureArrivesAsClipBmpOfItsSize) {
  QImage image(37, 23, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  ImageCache bitmap;
  bitmap.SetBitmap(image);
  const QByteArray metafile = Fixture("picture/drawing.emf");
  ASSERT_FALSE(metafile.isEmpty());
  const struct {
    const char* type;
    QByteArray payload;
  } cases[] = {{kClipTypeBitmap, bitmap.SaveBitmap()}, {kClipTypeMetafile, metafile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // A new server for each case means Messages() holds only that case's message.
    SmtpTestServer server;
    ASSERT_NE(server.port(), 0);
    SetAccount("me@sender.test", server.address());
    Select(AddPayloadClip(c.type, c.payload));
    const QSize shown = window_.viewer().ImageView->picture().size();
    ASSERT_FALSE(shown.isEmpty());

    ASSERT_TRUE(SendSelectedClip("you@recipient.test"));
    EXPECT_EQ(status_, "All Done!");
    const std::vector<QJsonObject> received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    const QJsonObject attachment = received[0]["attachments"].toArray()[0].toObject();
    EXPECT_EQ(attachment["filename"].toString(), "clip.bmp");
    EXPECT_EQ(attachment["content_type"].toString(), "image/bmp");
    const QImage sent = DecodeBmp(ReadFile(attachment["file"].toString()));
    EXPECT_EQ(sent.size(), shown);
    if (QString(c.type) == kClipTypeBitmap) {
      EXPECT_EQ(sent.size(), QSize(37, 23));
      // One pixel's colour confirms that the picture's content, not only its size, reaches the
      // BMP.
      EXPECT_EQ(sent.pixel(5, 5), QColor(Qt::darkCyan).rgb());
    }
  }
}

TEST_F(EmailCommandsTest, AClipShownInPartIsSentWhole) {
  SmtpTestServer server;
  ASSERT_NE(server.port(), 0);
  SetAccount("me@sender.test", server.address());
  QByteArray text;
  while (text.size() <= ClipViewer::kShownAtOnceBytes) text += "a line of a long copy\r\n";
  text += "the last line";
  Select(AddPayloadClip(kClipTypeText, text));
  ASSERT_TRUE(window_.viewer().shown_in_part());

  ASSERT_TRUE(SendSelectedClip("you@recipient.test"));
  EXPECT_EQ(status_, "All Done!");
  const std::vector<QJsonObject> received = server.Messages();
  ASSERT_EQ(received.size(), 1u);
  const QJsonObject attachment = received[0]["attachments"].toArray()[0].toObject();
  const QString sent = RtfText(ReadFile(attachment["file"].toString()));
  // The whole text is expected, last line included; CRLF becomes LF because the plain text of a
  // QTextDocument separates lines with "\n".
  EXPECT_EQ(sent, QString::fromLatin1(text).replace("\r\n", "\n"));
}

}  // namespace
}  // namespace scrapwell
