// "Send Clip by Email" in the real program: chosen from the File menu by
// keyboard, the dialog typed into, the clip received by a real SMTP server
// on 127.0.0.1; and the window answering while a server keeps the send
// waiting, until "Cancel" (Esc) closes the dialog at once.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include "e2e/desktop_session.h"
#include "e2e/window_ping.h"
#include "support/smtp_test_server.h"

namespace scrapwell::e2e {
namespace {

constexpr char kDialogTitle[] = "^Send Clip to Email Recipient$";

class EmailTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Start()) << session_.error().toStdString(); }
  void TearDown() override { DesktopSession::EndProgram(program_.get()); }

  // A store whose newest clip is `text`, sent from our address through
  // `server`; then the program on it.
  void StartProgram(const QString& server, const QString& text) {
    ASSERT_TRUE(session_.MakeStore());
    session_.SetSetting("email", "me@sender.test");
    session_.SetSetting("smtpserver", server);
    session_.AddTextClip(text);
    program_ = session_.StartProgram();
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
    main_window_ = session_.MainWindowId();
  }
  void Keys(const QStringList& arguments) { session_.Run("xdotool", arguments); }
  QString DialogId() const {
    return session_.Run("xdotool", {"search", "--onlyvisible", "--name", kDialogTitle});
  }

  // "File → Send Clip by Emai&l..." on the selected clip (the newest), then
  // the recipient typed into the dialog and Enter ("Send", the default).
  void SendTo(const QString& recipient) {
    Keys({"windowactivate", "--sync", main_window_});
    ASSERT_TRUE(DesktopSession::WaitFor(
        [&] { return session_.Run("xdotool", {"getactivewindow"}) == main_window_; }));
    Keys({"key", "alt+f"});
    QThread::msleep(300);  // the menu opens
    Keys({"key", "l"});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !DialogId().isEmpty(); })) << "no dialog";
    // The empty recipient box has the focus.
    Keys({"type", "--delay", "20", recipient});
    Keys({"key", "Return"});
  }

  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
  QString main_window_;
};

TEST_F(EmailTest, TheSelectedClipReachesTheServerAsClipRtf) {
  SmtpTestServer server;
  ASSERT_NE(server.port(), 0);
  StartProgram(server.address(), "mail me this clip");
  SendTo("you@recipient.test");

  ASSERT_TRUE(DesktopSession::WaitFor([&] { return server.Messages().size() == 1; },
                                      std::chrono::seconds(20)))
      << "nothing received";
  const QJsonObject message = server.Messages()[0];
  EXPECT_EQ(message["rcpt_tos"].toArray(), QJsonArray({"you@recipient.test"}));
  EXPECT_EQ(message["headers"].toObject()["From"].toString(), "me@sender.test");
  EXPECT_EQ(message["headers"].toObject()["Subject"].toString(), "Scrapwell Clip");
  const QJsonObject attachment = message["attachments"].toArray()[0].toObject();
  EXPECT_EQ(attachment["filename"].toString(), "clip.rtf");
  QFile sent(attachment["file"].toString());
  ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
  const QByteArray rtf = sent.readAll();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).toStdString();
  EXPECT_TRUE(rtf.contains("mail me this clip")) << rtf.toStdString();

  QFile history(session_.data_home() + "/Scrapwell/_emails");
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return history.exists(); }));
  ASSERT_TRUE(history.open(QIODevice::ReadOnly));
  EXPECT_EQ(history.readAll(), "you@recipient.test\r\n");

  // The dialog stays open for another try until it is closed.
  EXPECT_FALSE(DialogId().isEmpty());
  Keys({"key", "Escape"});
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return DialogId().isEmpty(); }));
}

TEST_F(EmailTest, TheWindowAnswersWhileTheServerKeepsTheSendWaiting) {
  SilentServer silent;
  ASSERT_NE(silent.port(), 0);
  StartProgram(silent.address(), "a clip for nobody");
  SendTo("you@recipient.test");
  const QString dialog = DialogId();
  ASSERT_FALSE(dialog.isEmpty());

  WindowPing ping(session_.display());
  ASSERT_TRUE(ping.Supported(dialog.toUInt()));
  // Two seconds of the send waiting on the server's greeting (it would wait
  // 15); a window that waited with it would not answer.
  constexpr std::chrono::milliseconds kAnswer(1000);
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(ping.RoundTrip(dialog.toUInt(), kAnswer)) << "the dialog did not answer";
    ASSERT_TRUE(ping.RoundTrip(main_window_.toUInt(), kAnswer)) << "the window did not answer";
    QThread::msleep(200);
  }
  Keys({"key", "Escape"});
  EXPECT_TRUE(
      DesktopSession::WaitFor([&] { return DialogId().isEmpty(); }, std::chrono::seconds(2)))
      << "Cancel did not close the dialog";
  ASSERT_TRUE(ping.RoundTrip(main_window_.toUInt(), kAnswer));
}

}  // namespace
}  // namespace scrapwell::e2e
