#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "mail/clip_mail.h"
#include "mail/smtp_request.h"
#include "mail/smtp_transport.h"
#include "mainwindow/common/shown_clip.h"

class QWidget;

namespace scrapwell {

class CommandSet;
struct ClipSession;

// The information box shown instead of the dialog while the sender's address
// or the SMTP server is not set.
inline constexpr char kEmailSettingsMissingText[] =
    "You need to set your email address and SMTP server in Settings \n"
    "before you can send email.  Select Tools/Options and then Internet.";

// What the e-mail command works with; everything outlives it.
struct EmailCommandsServices {
  // The settings of the account, the data folder that takes the history and
  // the attachment, and the store a clip shown in part is read from.
  ClipSession& session;
  const CommandSet& commands;
  // What the viewer shows of the selected clip is what is sent.
  std::function<ShownClip()> shown_clip;
  // Owner of the dialog, which is centred over it.
  QWidget& window;
  // The Type of the clip list's selected row; nothing when none is selected.
  std::function<std::optional<QString>()> selected_clip_type{};
  // An information box with an OK button.
  std::function<void(const QString& text)> show_message{};
  // Time limits and trusted authorities of the SMTP connection (tests
  // shorten the limits and trust a test authority).
  SmtpTransportOptions transport{};
  // Makes the SMTP conversation of each send; empty: e-mail is not
  // available (the dialog says so when Send is pressed).
  SmtpTransportFactory make_transport{};
};

// "Send Clip by Email" (menu, toolbar and the clip list's pop-up): the
// selected clip, as the viewer shows it, goes as an attachment through the
// e-mail dialog.
class EmailCommands : public QObject {
  Q_OBJECT
 public:
  explicit EmailCommands(EmailCommandsServices services, QObject* parent = nullptr);

  // Nothing without a selected clip; the information box while the account
  // lacks its address or server; else the dialog, modally.
  void mnuSMTPClick();

  // Writes what the viewer shows for a clip of `type` into the data folder:
  // a picture ("Bitmap", "Metafile", drawn as a bitmap) as "clip.bmp", any
  // other clip as rich text, "clip.rtf" (the whole clip also when the
  // editor shows only its beginning). The path is empty when the file could
  // not be written.
  MailAttachment WriteAttachment(const QString& type) const;

  void set_transport(SmtpTransportOptions transport) { s_.transport = std::move(transport); }
  void set_make_transport(SmtpTransportFactory make) { s_.make_transport = std::move(make); }

 private:
  QByteArray RichText() const;

  EmailCommandsServices s_;
};

}  // namespace scrapwell
