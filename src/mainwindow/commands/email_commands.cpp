/*
 * Wires the e-mail command to its three triggers. When it runs, it checks the account settings,
 * fills the dialog's services and runs the dialog over the window. The dialog gets a callback
 * rather than a finished file. WriteAttachment runs through that callback: it writes what the
 * viewer shows of the clip into the data folder as clip.bmp or clip.rtf and returns the
 * attachment's name, content type and path. RichText supplies the rich text, reading the whole
 * clip from the store when the viewer holds only part of it.
 */
#include "mainwindow/commands/email_commands.h"

#include <QDir>
#include <QSaveFile>
#include <QTextDocument>

#include "clips/clip_session.h"
#include "clips/run_while_answering.h"
#include "dialogs/tfrm_email.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/viewer/clip_document_loader.h"
#include "picture/bmp_file.h"
#include "richtext/rtf_writer.h"
#include "store/clip_records.h"

namespace scrapwell {

EmailCommands::EmailCommands(EmailCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  // The menu item, the toolbar button and the list's pop-up item all run the same handler.
  s_.commands.OnTriggered({Command::mnuSMTP, Command::tbSMTP, Command::popEmail}, this,
                          [this] { mnuSMTPClick(); });
}

void EmailCommands::mnuSMTPClick() {
  // nullopt means no row is selected, so the command does nothing and shows no message.
  const std::optional<QString> type = s_.selected_clip_type();
  if (!type) return;
  const Settings& settings = s_.session.settings;
  // Whitespace-only values count as unset; the SMTP user and password may stay empty.
  if (settings.email.trimmed().isEmpty() || settings.smtpserver.trimmed().isEmpty()) {
    s_.show_message(kEmailSettingsMissingText);
    return;
  }
  EmailDialogServices dialog;
  dialog.data_folder = s_.session.data_folder;
  dialog.account = {settings.email, settings.smtpserver, settings.smtpuser, settings.smtppass};
  // The type is copied into the callback when the command starts, but the picture or text is read
  // from the viewer each time the callback runs.
  dialog.write_attachment = [this, type = *type] { return WriteAttachment(type); };
  dialog.transport = s_.transport;
  dialog.make_transport = s_.make_transport;
  TfrmEmail::Run(&s_.window, std::move(dialog));
}

QByteArray EmailCommands::RichText() const {
  ClipStore* store = s_.session.store.get();
  const ShownClip shown = s_.shown_clip();
  // A clip shown whole, or a session without a store, is written straight from the viewer's
  // document.
  if (!shown.in_part || !store) return WriteRtf(*shown.text);
  // The editor holds only the clip's beginning; the message takes the whole
  // clip, read and written as rich text while the window goes on answering.
  const QByteArray payload = store->LoadClipPayload(shown.clip_id);
  QByteArray rtf;
  // payload and rtf are captured by reference, so the work must be finished before
  // RunWhileAnswering returns.
  RunWhileAnswering([&payload, &rtf] {
    QTextDocument document;
    ReadClipPayload(payload, document);
    rtf = WriteRtf(document);
  });
  return rtf;
}

MailAttachment EmailCommands::WriteAttachment(const QString& type) const {
  const QString trimmed = type.trimmed();
  // Only these two types go as a bitmap; every other type, unknown ones included, goes as rich
  // text. Surrounding spaces in the type are ignored.
  const bool picture = trimmed == kClipTypeBitmap || trimmed == kClipTypeMetafile;
  MailAttachment attachment;
  attachment.name = picture ? "clip.bmp" : "clip.rtf";
  attachment.content_type = picture ? "image/bmp" : "application/rtf";
  const QByteArray bytes = picture ? EncodeBmp(s_.shown_clip().picture) : RichText();
  // With no bytes to write, the attachment keeps its name and type but its path stays empty.
  if (bytes.isEmpty()) return attachment;
  const QString path = QDir(s_.session.data_folder).filePath(attachment.name);
  // QSaveFile replaces clip.bmp or clip.rtf only on commit, so a failed write leaves any earlier
  // file of that name as it was.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
    // The path is set only when open, a full write and commit all succeed.
    attachment.path = path;
  }
  return attachment;
}

}  // namespace scrapwell
