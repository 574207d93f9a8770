#include "app/data_folder.h"

#include <QDir>
#include <QFileInfo>

#include "app/registry_keys.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace scrapwell {

QString DataFilePath(const QString& data_folder, const QString& name) {
  return QDir(data_folder).filePath(name);
}

QString ResolveDataFolder(const Shell& shell, Registry& registry, const QStringList& arguments) {
  const QString program_folder = shell.ProgramFolder();
  if (QFileInfo::exists(DataFilePath(program_folder, kDatabaseFileName))) return program_folder;
  if (arguments.join(' ').contains("-LOCAL", Qt::CaseSensitive)) return program_folder;

  const QString stored =
      registry.ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kDataDirValue)
          .value_or(QString());
  if (!stored.isEmpty() && QFileInfo(stored).isDir()) return QDir::cleanPath(stored);

  QString data_folder;
  const QString app_data = shell.AppDataFolder();
  if (app_data.isEmpty()) {
    data_folder = program_folder;
  } else {
    data_folder = QDir(app_data).filePath("Scrapwell");
    // The XDG data folder itself may not exist yet for a new user account, so
    // the whole path is created rather than one level.
    QDir().mkpath(data_folder);
  }
  registry.WriteString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kDataDirValue,
                       QDir::toNativeSeparators(data_folder));
  return data_folder;
}

}  // namespace scrapwell
