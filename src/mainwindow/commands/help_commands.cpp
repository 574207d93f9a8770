/*
 * Connects Help → Contents, the toolbar's Help button and F1 to one handler, which opens the help
 * file through the desktop. About shows a box built from the application version, the session's
 * start count and this run's copy counter.
 */
#include "mainwindow/commands/help_commands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QShortcut>

#include "clips/capture_state.h"
#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"
#include "store/error_guard.h"

namespace scrapwell {

HelpCommands::HelpCommands(HelpCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.commands.OnTriggered({Command::HelpContents1, Command::tbHelp}, this,
                          [this] { HelpContents1Click(); });
  s_.commands.OnTriggered(Command::About1, this, [this] { About1Click(); });
  auto* help_key = new QShortcut(QKeySequence::HelpContents, &s_.window);
  // F1 is connected directly rather than through the CommandSet, and its handler is wrapped by
  // Guarded.
  connect(help_key, &QShortcut::activated, this, Guarded([this] { HelpContents1Click(); }));
}

void HelpCommands::HelpContents1Click() {
  const QString help_file = s_.help_file();
  // The existence check comes first, so no URL is opened for a missing file. A missing file and a
  // failed open end in the same status-bar note.
  if (QFile::exists(help_file) && s_.open_url(QUrl::fromLocalFile(help_file))) return;
  // Native separators show the path as the platform writes it, with backslashes on Windows.
  s_.notice(QString("Help file not found: %1").arg(QDir::toNativeSeparators(help_file)));
}

QString HelpCommands::AboutText() const {
  // Placeholders are filled in order: version, start count, copies made in this run.
  return QString("Scrapwell %1\n\nClipboard manager.\n\nStarts: %2\nCopies made in this run: %3")
      .arg(QApplication::applicationVersion())
      .arg(s_.session.settings.start_count)
      .arg(s_.capture_state.copy_counter);
}

void HelpCommands::About1Click() { QMessageBox::about(&s_.window, "About Scrapwell", AboutText()); }

}  // namespace scrapwell
