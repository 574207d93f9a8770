// The SMTP conversation against a real server on 127.0.0.1: what arrives,
// when TLS and the login are used (and that a login never goes in clear),
// and how a send ends on a closed port, a silent server and Cancel.
#include "mail/smtp_sender.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <chrono>
#include <future>

#include "support/smtp_test_server.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

using namespace std::chrono_literals;

// Fixture for the SMTP conversation tests. It shares one pair of certificate sets across the
// suite, writes an attachment into each test's temp folder, and builds requests aimed at a server
// on 127.0.0.1.
class SmtpSenderTest : public TempFolderTest {
 protected:
  // The certificates are made once per suite, not once per test. other_host_ is issued for a
  // different DNS name, so a server presenting it does not match the host the request connects to.
  static void SetUpTestSuite() {
    certificates_ = new TestCertificates;
    other_host_ = new TestCertificates("DNS:elsewhere.test");
  }
  static void TearDownTestSuite() {
    delete certificates_;
    delete other_host_;
  }
  void SetUp() override {
    // The check is here rather than in SetUpTestSuite so that every test fails with the reason
    // when the test authority could not be made.
    ASSERT_TRUE(certificates_->ok() && other_host_->ok()) << "openssl could not make the test CA";
    // 300 bytes holding 0 to 255 and then 0 to 43, so every byte value appears. An encoding that
    // mangles control or high bytes then shows up when the received file is compared.
    attachment_.resize(300);
    for (int i = 0; i < attachment_.size(); ++i) attachment_[i] = char(i % 256);
    WriteFile(PathOf("clip.bmp"), attachment_);
  }

  // A message to the server on `port`, trusting the test authority.
  SmtpRequest Request(int port, SmtpTls tls = SmtpTls::kTryStartTls) const {
    // The default mode kTryStartTls makes a STARTTLS offered by the server verify against the test
    // authority through ca_file. The 10 s connect and stall limits give slow machines room.
    SmtpRequest request;
    request.server = {"127.0.0.1", port};
    request.tls = tls;
    request.from = "me@sender.test";
    request.reply_to = "me@sender.test";
    request.to = "you@recipient.test";
    request.subject = "Scrapwell Clip";
    request.body = "First line\r\n\r\nLast line\r\n";
    request.attachment_path = PathOf("clip.bmp");
    request.attachment_name = "clip.bmp";
    request.attachment_type = "image/bmp";
    request.transport.ca_file = certificates_->ca_file();
    request.transport.connect_timeout_ms = 10000;
    request.transport.stall_timeout_s = 10;
    return request;
  }

  static TestCertificates* certificates_;
  static TestCertificates* other_host_;
  QByteArray attachment_;
};

// Both pointers stay null until SetUpTestSuite sets them; SetUp dereferences them, so they must
// not be used before the suite starts.
TestCertificates* SmtpSenderTest::certificates_ = nullptr;
TestCertificates* SmtpSenderTest::other_host_ = nullptr;

TEST_F(SmtpSenderTest, TheServerReceivesTheHeadersBodyAndAttachment) {
  SmtpTestServer server;
  ASSERT_NE(server.port(), 0);
  SmtpRequest request = Request(server.port());
  // A subject that tries to end its header line must stay one header.
  request.subject = QString::fromUtf8("Clip \xe2\x80\x93 caf\xc3\xa9\r\nBcc: eve@evil.test");
  // statuses keeps every status text in order. sent and total keep only the latest progress
  // report.
  QStringList statuses;
  qint64 sent = 0;
  qint64 total = 0;
  SmtpEvents events;
  events.status = [&](const QString& text) { statuses.append(text); };
  events.progress = [&](qint64 bytes, qint64 of) {
    sent = bytes;
    total = of;
  };
  SmtpSender sender;
  const SmtpResult result = sender.Send(request, events);
  ASSERT_TRUE(result.ok) << result.error.toStdString();

  // The test server records each delivered message as JSON: the envelope, whether TLS and a login
  // were used, the headers, the body and the saved attachments.
  const std::vector<QJsonObject> messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  const QJsonObject& message = messages[0];
  EXPECT_EQ(message["mail_from"].toString(), "me@sender.test");
  EXPECT_EQ(message["rcpt_tos"].toArray(), QJsonArray({"you@recipient.test"}));
  // The request only tries STARTTLS, and this server offers none, so the message goes in clear and
  // with no login.
  EXPECT_FALSE(message["tls"].toBool());
  EXPECT_TRUE(message["login"].isNull());
  const QJsonObject headers = message["headers"].toObject();
  EXPECT_EQ(headers["From"].toString(), "me@sender.test");
  EXPECT_EQ(headers["Reply-To"].toString(), "me@sender.test");
  EXPECT_EQ(headers["To"].toString(), "you@recipient.test");
  // The Subject header decodes back to the whole subject, CRLF included, and no Bcc header
  // appears. The line break was therefore encoded inside the header instead of ending it.
  EXPECT_EQ(headers["Subject"].toString(), request.subject);
  EXPECT_FALSE(headers.contains("Bcc"));
  EXPECT_TRUE(QDateTime::fromString(headers["Date"].toString(), Qt::RFC2822Date).isValid())
      << headers["Date"].toString().toStdString();
  EXPECT_TRUE(headers["Message-ID"].toString().endsWith("@sender.test>"));
  EXPECT_EQ(message["body"].toString(), request.body);
  const QJsonArray attachments = message["attachments"].toArray();
  ASSERT_EQ(attachments.size(), 1);
  const QJsonObject file = attachments[0].toObject();
  EXPECT_EQ(file["filename"].toString(), "clip.bmp");
  EXPECT_EQ(file["content_type"].toString(), "image/bmp");
  EXPECT_EQ(ReadFile(file["file"].toString()), attachment_);

  // The total must exceed the raw attachment size, so progress counts more than the attachment
  // bytes. sent equal to total shows that the last report is the finished count.
  EXPECT_GT(total, attachment_.size());
  EXPECT_EQ(sent, total);
  ASSERT_FALSE(statuses.isEmpty());
  // The first status names the host and port; the last is "Disconnected", with the listed steps in
  // between.
  EXPECT_EQ(statuses.first(), "Connecting to 127.0.0.1:" + QString::number(server.port()));
  for (const char* step : {"Connected", "Sending message", "Disconnecting"}) {
    EXPECT_TRUE(statuses.contains(step)) << step << " in " << statuses.join(", ").toStdString();
  }
  EXPECT_EQ(statuses.last(), "Disconnected");
}

// Which servers get the message, which get a login, and that a server that
// cannot protect the login never sees it.
TEST_F(SmtpSenderTest, ALoginGoesOnlyOverVerifiedTls) {
  constexpr char kPassword[] = "s3cret-pw";
  const QStringList kStatuses = {"Connected",       "Starting TLS",  "Logging in",
                                 "Sending message", "Disconnecting", "Disconnected"};
  enum class Trust { kTestAuthority, kSystemAuthorities };
  // Each row pairs the server's setup (TLS, implicit TLS, certificate, AUTH offered in clear) with
  // the client's TLS mode, credentials and trust, and the expected delivery and TLS use. With
  // kTryStartTls, a login to a server without STARTTLS still fails, so credentials never go in
  // clear. The wrong password fails after TLS is up.
  const struct {
    const char* name;
    bool server_tls;
    bool implicit_tls;
    const TestCertificates* server_certificate;
    bool auth_in_clear;
    SmtpTls tls;
    const char* user;
    const char* password;
    Trust trust;
    bool delivered;
    bool tls_used;
  } cases[] = {
      {"STARTTLS and login", true, false, nullptr, false, SmtpTls::kRequireStartTls, "me",
       kPassword, Trust::kTestAuthority, true, true},
      {"implicit TLS and login", true, true, nullptr, false, SmtpTls::kImplicitTls, "me", kPassword,
       Trust::kTestAuthority, true, true},
      {"STARTTLS tried and taken", true, false, nullptr, false, SmtpTls::kTryStartTls, "", "",
       Trust::kTestAuthority, true, true},
      {"STARTTLS tried, not offered", false, false, nullptr, false, SmtpTls::kTryStartTls, "", "",
       Trust::kTestAuthority, true, false},
      {"login to a server without STARTTLS", false, false, nullptr, true, SmtpTls::kRequireStartTls,
       "me", kPassword, Trust::kTestAuthority, false, false},
      {"login without TLS asked for", false, false, nullptr, true, SmtpTls::kTryStartTls, "me",
       kPassword, Trust::kTestAuthority, false, false},
      {"certificate of an unknown authority", true, false, nullptr, false,
       SmtpTls::kRequireStartTls, "me", kPassword, Trust::kSystemAuthorities, false, false},
      {"certificate for another host", true, false, other_host_, false, SmtpTls::kRequireStartTls,
       "me", kPassword, Trust::kTestAuthority, false, false},
      {"wrong password", true, false, nullptr, false, SmtpTls::kRequireStartTls, "me", "wrong-pw",
       Trust::kTestAuthority, false, true},
  };
  // Each case gets its own server, so Messages() and Commands() hold only that case's
  // conversation.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TestCertificates* certificate =
        c.server_certificate ? c.server_certificate : certificates_;
    SmtpServerOptions options;
    if (c.server_tls) options.tls = certificate;
    options.implicit_tls = c.implicit_tls;
    // The server asks for a login only when the case has a user. Its account always has the right
    // password, so the server itself refuses the wrong one.
    if (*c.user) options.auth = QString("me:") + kPassword;
    // auth_in_clear lets the server advertise AUTH without TLS, so in those cases the refusal to
    // log in must come from the sender.
    options.auth_in_clear = c.auth_in_clear;
    SmtpTestServer server(options);
    ASSERT_NE(server.port(), 0);
    SmtpRequest request = Request(server.port(), c.tls);
    request.user = c.user;
    request.password = c.password;
    // The other host's authority is trusted: only its name is wrong.
    request.transport.ca_file =
        c.trust == Trust::kSystemAuthorities ? QString() : certificate->ca_file();
    QStringList statuses;
    const SmtpResult result =
        SmtpSender().Send(request, {[&](const QString& text) { statuses.append(text); }, {}});

    EXPECT_EQ(result.ok, c.delivered) << result.error.toStdString();
    EXPECT_EQ(result.error.isEmpty(), c.delivered) << result.error.toStdString();
    // The error text must never contain the password. The *c.password test keeps cases without a
    // password out of the check.
    EXPECT_FALSE(result.error.contains(c.password) && *c.password) << result.error.toStdString();
    // Nothing of the conversation itself (the login's lines) is shown.
    for (const QString& status : statuses) {
      // Only the fixed step names or the connecting line may appear, so no server reply or command
      // text reaches the user.
      EXPECT_TRUE(kStatuses.contains(status) || status.startsWith("Connecting to 127.0.0.1:"))
          << status.toStdString();
    }
    const std::vector<QJsonObject> messages = server.Messages();
    // A wrong count ends the whole test, not just this case, because messages[0] would otherwise
    // be read out of range.
    ASSERT_EQ(messages.size(), c.delivered ? 1u : 0u);
    const QStringList commands = server.Commands();
    if (c.delivered) {
      EXPECT_EQ(messages[0]["tls"].toBool(), c.tls_used);
      EXPECT_EQ(messages[0]["login"].toString(), c.user);
    }
    // Without TLS, no AUTH command may reach the server, even when a user was set.
    if (!c.tls_used) {
      EXPECT_FALSE(commands.contains("AUTH")) << commands.join(" ").toStdString();
    }
    // For a STARTTLS login, STARTTLS must come before AUTH in the server's command log. Implicit
    // TLS sends no STARTTLS command, so it is left out.
    if (c.delivered && *c.user && !c.implicit_tls) {
      EXPECT_NE(commands.indexOf("STARTTLS"), -1);
      EXPECT_LT(commands.indexOf("STARTTLS"), commands.indexOf("AUTH"));
    }
  }
}

TEST_F(SmtpSenderTest, AClosedPortOrASilentServerFails) {
  // A port that refuses the connection must end the send with a non-empty error.
  SmtpRequest request = Request(ClosedPort());
  SmtpResult result = SmtpSender().Send(request);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.isEmpty());

  // Connected, but no greeting ever comes.
  SilentServer silent;
  ASSERT_NE(silent.port(), 0);
  request = Request(silent.port());
  // The 300 ms limit also bounds the wait for the greeting. The send must report a timeout even
  // though TCP connected, and "Connected" comes only after a greeting, so it never appears here.
  request.transport.connect_timeout_ms = 300;
  QStringList statuses;
  result = SmtpSender().Send(request, {[&](const QString& text) { statuses.append(text); }, {}});
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.error.contains("timed out", Qt::CaseInsensitive))
      << result.error.toStdString();
  EXPECT_FALSE(statuses.contains("Connected"));
}

TEST_F(SmtpSenderTest, CancelEndsASendThatWaitsOnASilentServerWithinASecond) {
  SilentServer silent;
  ASSERT_NE(silent.port(), 0);
  SmtpRequest request = Request(silent.port());
  // With 60 s limits, only Cancel can end the send within the one-second window checked below.
  request.transport.connect_timeout_ms = 60000;
  request.transport.stall_timeout_s = 60;
  SmtpSender sender;
  std::promise<void> connecting;
  // std::launch::async runs Send on another thread so this thread can call Cancel. send is
  // declared after sender, so its destructor waits for that thread before sender is destroyed.
  std::future<SmtpResult> send = std::async(std::launch::async, [&] {
    return sender.Send(request, {[&](const QString& text) {
                                   if (text.startsWith("Connecting")) connecting.set_value();
                                 },
                                 {}});
  });
  // The promise is fulfilled from the sending thread when the "Connecting" status arrives; up to
  // 10 s is allowed for that.
  ASSERT_EQ(connecting.get_future().wait_for(10s), std::future_status::ready);
  // Well into the wait for the greeting.
  EXPECT_EQ(send.wait_for(300ms), std::future_status::timeout);
  // Cancel is called from this thread while Send is blocked waiting on the other.
  sender.Cancel();
  ASSERT_EQ(send.wait_for(1s), std::future_status::ready);
  const SmtpResult result = send.get();
  EXPECT_FALSE(result.ok);
  // A cancelled send reports exactly "Cancelled", not a timeout.
  EXPECT_EQ(result.error, "Cancelled");
}

}  // namespace
}  // namespace scrapwell
