// The addresses and server settings a message may go with, and what a
// clip's message is made of.
#include <gtest/gtest.h>

#include <QStringList>

#include "mail/clip_mail.h"
#include "mail/mail_address.h"
#include "mail/smtp_server.h"

namespace scrapwell {
namespace {

// Each text must be exactly one bare local@domain address: several joined, line breaks, a display
// name, angle brackets, quoting, non-ASCII letters and an address literal are all refused.
TEST(MailAddressTest, OnlyOnePlainAddressPasses) {
  const struct {
    const char* text;
    bool single;
  } cases[] = {
      {"bob@example.com", true},
      {"first.last+tag@mail.example.co.uk", true},
      {"o'neil_99@x.org", true},
      // Several people, however they are joined.
      {"a@x.com, b@y.com", false},
      {"a@x.com;b@y.com", false},
      {"a@x.com b@y.com", false},
      {"a@x.com\r\nb@y.com", false},
      // A line break would add SMTP commands or headers of its own.
      {"a@x.com\r\nRCPT TO:<eve@evil.test>", false},
      {"a@x.com\nBcc: eve@evil.test", false},
      {"a@x.com\r", false},
      // A name or a comment beside the address.
      {"Bob <bob@example.com>", false},
      {"<bob@example.com>", false},
      {"bob@example.com (Bob)", false},
      {"\"bob\"@example.com", false},
      // Not an address at all.
      {"", false},
      {"bob", false},
      {"@example.com", false},
      {"bob@", false},
      {"bob@@example.com", false},
      {"bob@exa@mple.com", false},
      {"bob@.example.com", false},
      {"bob@example..com", false},
      {"bob@example.com.", false},
      {"b\xc3\xb6"
       "b@example.com",
       false},
      {"bob@[127.0.0.1]", false},
  };
  // Texts are read as UTF-8, so the umlaut case reaches the check as one non-ASCII letter; each
  // mismatch prints its text.
  for (const auto& c : cases) {
    EXPECT_EQ(IsSingleMailAddress(QString::fromUtf8(c.text)), c.single) << c.text;
  }
  // The limit on the whole address: 64 + 1 + 185 + 4 gives 254 characters and passes, while one
  // more domain letter gives 255 and is refused.
  EXPECT_TRUE(IsSingleMailAddress(QString(64, 'a') + "@" + QString(185, 'b') + ".com"));
  EXPECT_FALSE(IsSingleMailAddress(QString(64, 'a') + "@" + QString(186, 'b') + ".com"));
}

TEST(SmtpServerTest, ReadsHostAndPortAndRefusesWhatIsNoHost) {
  // A setting is a host with an optional port, 25 by default, with an IPv6 host in brackets.
  // Whitespace around it, a trailing CR LF included, is trimmed, but a break inside the host, any
  // character that would reach the URL's path, user or query, and a port outside 1 to 65535 are
  // refused.
  const struct {
    const char* setting;
    const char* host;  // null: refused
    int port;
  } cases[] = {
      {"smtp.example.com", "smtp.example.com", 25},
      {"  smtp.example.com  ", "smtp.example.com", 25},
      {"smtp.example.com:587", "smtp.example.com", 587},
      {"127.0.0.1:2525", "127.0.0.1", 2525},
      {"mail_relay-1:1", "mail_relay-1", 1},
      {"host:65535", "host", 65535},
      {"[::1]", "::1", 25},
      {"[::1]:2525", "::1", 2525},
      {"", nullptr, 0},
      {":25", nullptr, 0},
      {"host:", nullptr, 0},
      {"host:0", nullptr, 0},
      {"host:65536", nullptr, 0},
      {"host:25x", nullptr, 0},
      {"host:-25", nullptr, 0},
      {"host:25:26", nullptr, 0},
      {"[::1", nullptr, 0},
      {"[::1]x", nullptr, 0},
      {"[]:25", nullptr, 0},
      {"[::1/x]:25", nullptr, 0},
      // What would change more of the URL than its host.
      {"smtp.example.com/path", nullptr, 0},
      {"user@smtp.example.com", nullptr, 0},
      {"smtp.example.com?x=1", nullptr, 0},
      {"smtp example.com", nullptr, 0},
      {"smtp.example.com\r\n", "smtp.example.com", 25},
      {"smtp.exa\nmple.com", nullptr, 0},
      {"smtp://smtp.example.com", nullptr, 0},
  };
  for (const auto& c : cases) {
    const std::optional<SmtpServer> server = ParseSmtpServer(c.setting);
    // ASSERT stops at the first setting accepted or refused the wrong way; host and port are
    // compared only for accepted ones.
    ASSERT_EQ(server.has_value(), c.host != nullptr) << c.setting;
    if (!server) continue;
    EXPECT_EQ(server->host, c.host) << c.setting;
    EXPECT_EQ(server->port, c.port) << c.setting;
  }
}

// Port 465 gives implicit TLS whatever the user; on other ports a non-empty user makes STARTTLS
// required, and an empty user only tries it.
TEST(ClipMailTest, ALoginAlwaysGoesOverTls) {
  EXPECT_EQ(ChooseSmtpTls("", 25), SmtpTls::kTryStartTls);
  EXPECT_EQ(ChooseSmtpTls("bob", 25), SmtpTls::kRequireStartTls);
  EXPECT_EQ(ChooseSmtpTls("bob", 587), SmtpTls::kRequireStartTls);
  EXPECT_EQ(ChooseSmtpTls("", 465), SmtpTls::kImplicitTls);
  EXPECT_EQ(ChooseSmtpTls("bob", 465), SmtpTls::kImplicitTls);
}

TEST(ClipMailTest, TheRequestCarriesTheAccountTheMessageAndTheAttachment) {
  const MailAttachment attachment{"/data/clip.rtf", "clip.rtf", "application/rtf"};
  SmtpTransportOptions transport;
  transport.ca_file = "/tmp/test-ca.pem";
  QString why_not;
  // The account is address, server setting, user and password; spaces round the address are
  // trimmed for from and reply_to, and a user on port 587 makes STARTTLS required.
  std::optional<SmtpRequest> request =
      ComposeClipMail({" me@example.com ", "smtp.example.com:587", "me", "secret"},
                      "you@example.org", attachment, transport, why_not);
  ASSERT_TRUE(request) << why_not.toStdString();
  EXPECT_EQ(request->server.host, "smtp.example.com");
  EXPECT_EQ(request->server.port, 587);
  EXPECT_EQ(request->tls, SmtpTls::kRequireStartTls);
  EXPECT_EQ(request->user, "me");
  EXPECT_EQ(request->password, "secret");
  EXPECT_EQ(request->from, "me@example.com");
  EXPECT_EQ(request->reply_to, "me@example.com");
  EXPECT_EQ(request->to, "you@example.org");
  EXPECT_EQ(request->subject, "Scrapwell Clip");
  EXPECT_EQ(request->attachment_path, "/data/clip.rtf");
  EXPECT_EQ(request->attachment_name, "clip.rtf");
  EXPECT_EQ(request->attachment_type, "application/rtf");
  EXPECT_EQ(request->transport.ca_file, "/tmp/test-ca.pem");

  // The body has CR LF line ends and ends in one, so splitting gives six pieces, the last empty:
  // the line about the image with its trailing space, two empty lines, the line with the link,
  // then one empty line.
  const QStringList body = request->body.split("\r\n");
  ASSERT_EQ(body.size(), 6) << request->body.toStdString();
  EXPECT_EQ(body[0], "Scrapwell Image Clip Attached ... ");
  EXPECT_EQ(body[1], "");
  EXPECT_EQ(body[2], "");
  EXPECT_TRUE(body[3].contains("sent directly from Scrapwell")) << body[3].toStdString();
  EXPECT_TRUE(body[3].contains("https://")) << body[3].toStdString();
  EXPECT_EQ(body[4], "");
  EXPECT_EQ(body[5], "");

  // Without a user there is no login, whatever password is stored.
  request = ComposeClipMail({"me@example.com", "smtp.example.com", "", "stored"}, "you@example.org",
                            attachment, transport, why_not);
  // Here the user is empty and a password is stored; the request carries neither and falls back to
  // only trying STARTTLS.
  ASSERT_TRUE(request);
  EXPECT_EQ(request->tls, SmtpTls::kTryStartTls);
  EXPECT_TRUE(request->user.isEmpty());
  EXPECT_TRUE(request->password.isEmpty());
}

// Each case spoils one part: the server setting has a path, the sender's address carries a header
// line, or the recipient names two people. Each must yield no request and a non-empty reason.
TEST(ClipMailTest, AnUnusableServerOrAddressSaysWhy) {
  const struct {
    SmtpAccount account;
    const char* recipient;
  } cases[] = {
      {{"me@example.com", "smtp.example.com/x", "", ""}, "you@example.org"},
      {{"me@example.com\r\nBcc: eve@evil.test", "smtp.example.com", "", ""}, "you@example.org"},
      {{"me@example.com", "smtp.example.com", "", ""}, "you@example.org, eve@evil.test"},
  };
  for (const auto& c : cases) {
    QString why_not;
    // Attachment and transport options are left empty; the recipient is printed if a request is
    // made anyway.
    EXPECT_FALSE(ComposeClipMail(c.account, c.recipient, {}, {}, why_not)) << c.recipient;
    EXPECT_FALSE(why_not.isEmpty());
  }
}

}  // namespace
}  // namespace scrapwell
