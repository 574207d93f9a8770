#pragma once

#include <QString>
#include <optional>

#include "mail/smtp_request.h"

namespace scrapwell {

inline constexpr char kClipMailSubject[] = "Scrapwell Clip";

// The user's e-mail account, from the settings "email", "smtpserver",
// "smtpuser" and "smtppass".
struct SmtpAccount {
  // The user's own address: sender and reply-to address.
  QString sender;
  // "host" or "host:port".
  QString server;
  // Empty: no login, whatever password is stored.
  QString user;
  // A secret: never logged, shown or written anywhere.
  QString password;
};

// A file in the data folder that goes with the message.
struct MailAttachment {
  QString path;
  // The file name the recipient sees ("clip.rtf", "clip.bmp").
  QString name;
  QString content_type;
};

// The body of every clip message: a line saying a clip is attached, two
// empty lines, the signature and an empty line, each line ended by CR LF.
QString ClipMailBody();

// STARTTLS is required as soon as a password is to be sent, and tried
// otherwise; the submission port 465 speaks TLS from the start.
SmtpTls ChooseSmtpTls(const QString& user, int port);

// The request that sends `attachment` from the account to `recipient`, with
// the subject kClipMailSubject and ClipMailBody(). Nothing, and `why_not`
// set, when the server setting or either address cannot be used.
std::optional<SmtpRequest> ComposeClipMail(const SmtpAccount& account, const QString& recipient,
                                           const MailAttachment& attachment,
                                           const SmtpTransportOptions& transport, QString& why_not);

}  // namespace scrapwell
