#include "platform/x11/desktop_shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>

namespace scrapwell {

QString DesktopShell::ProgramFolder() const {
  return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString DesktopShell::AppDataFolder() const {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

bool DesktopShell::OpenUrl(const QUrl& url) const { return QDesktopServices::openUrl(url); }

}  // namespace scrapwell
