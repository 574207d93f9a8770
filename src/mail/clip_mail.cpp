/*
 * Builds the request that mails one clip file through the user's SMTP account. ComposeClipMail
 * checks the server setting and both addresses in turn, and stops with a reason at the first one
 * that fails. It then fills an SmtpRequest, taking the fixed subject and ClipMailBody() for the
 * text and ChooseSmtpTls for the encryption mode.
 */
#include "mail/clip_mail.h"

#include <QStringList>

#include "mail/mail_address.h"

namespace scrapwell {

QString ClipMailBody() {
  const QStringList lines = {
      "Scrapwell Image Clip Attached ... ",
      "",
      "",
      "This clipping was sent directly from Scrapwell, the clipboard manager that keeps "
      "everything you copy - https://www.scrapwell.example/",
      "",
  };
  // Six entries joined by CR LF, plus one more CR LF. Because the last entry is empty, the body
  // ends in "\r\n\r\n".
  return lines.join("\r\n") + "\r\n";
}

SmtpTls ChooseSmtpTls(const QString& user, int port) {
  // The implicit-TLS port decides the mode on its own, whether or not a user is set.
  if (port == kImplicitTlsSmtpPort) return SmtpTls::kImplicitTls;
  // With no user, STARTTLS is only tried. With a user, it is required, so the password is never
  // sent unencrypted.
  return user.isEmpty() ? SmtpTls::kTryStartTls : SmtpTls::kRequireStartTls;
}

std::optional<SmtpRequest> ComposeClipMail(const SmtpAccount& account, const QString& recipient,
                                           const MailAttachment& attachment,
                                           const SmtpTransportOptions& transport,
                                           QString& why_not) {
  const std::optional<SmtpServer> server = ParseSmtpServer(account.server);
  if (!server) {
    why_not = "The SMTP server setting is not a host name with an optional port";
    return std::nullopt;
  }
  // The sender is trimmed before it is checked. The recipient is checked as given, so surrounding
  // spaces make it fail.
  const QString sender = account.sender.trimmed();
  if (!IsSingleMailAddress(sender)) {
    why_not = "The email address in the settings is not a single address";
    return std::nullopt;
  }
  if (!IsSingleMailAddress(recipient)) {
    why_not = "The recipient is not a single address";
    return std::nullopt;
  }
  SmtpRequest request;
  request.server = *server;
  request.user = account.user.trimmed();
  request.tls = ChooseSmtpTls(request.user, server->port);
  // The password is copied only when there is a login name. A stored password with an empty user
  // is never put into the request.
  if (!request.user.isEmpty()) request.password = account.password;
  request.from = sender;
  // Replies go to the sender's own address.
  request.reply_to = sender;
  request.to = recipient;
  request.subject = kClipMailSubject;
  request.body = ClipMailBody();
  request.attachment_path = attachment.path;
  request.attachment_name = attachment.name;
  request.attachment_type = attachment.content_type;
  request.transport = transport;
  return request;
}

}  // namespace scrapwell
