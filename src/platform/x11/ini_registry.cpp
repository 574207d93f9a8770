#include "platform/x11/ini_registry.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace scrapwell {

IniRegistry::IniRegistry(QString file_path) : file_path_(std::move(file_path)) {}

QString IniRegistry::DefaultFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/Scrapwell/registry.ini";
}

QString IniRegistry::SettingsKey(RegistryRoot root, const QString& key, const QString& name) const {
  const QString hive =
      root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
  // QSettings separates groups with '/'; a registry path uses '\'. A '/' inside
  // a value name would open a group of its own, so it is escaped.
  QString path = key;
  path.replace('\\', '/');
  while (path.endsWith('/')) path.chop(1);
  QString value_name = name;
  value_name.replace('/', "%2F");
  return hive + "/" + path + "/" + value_name;
}

IniRegistry::FileStamp IniRegistry::StampNow() const {
  struct stat status {};
  if (stat(QFile::encodeName(file_path_).constData(), &status) != 0) return {};
  return {true, qint64(status.st_ino), qint64(status.st_size),
          qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

QSettings& IniRegistry::Parsed() const {
  const FileStamp now = StampNow();
  if (!parsed_ || now != parsed_stamp_) {
    parsed_ = std::make_unique<QSettings>(file_path_, QSettings::IniFormat);
    parsed_stamp_ = now;
  }
  return *parsed_;
}

std::optional<QString> IniRegistry::ReadString(RegistryRoot root, const QString& key,
                                               const QString& name) const {
  const QSettings& settings = Parsed();
  const QString settings_key = SettingsKey(root, key, name);
  if (settings.status() != QSettings::NoError || !settings.contains(settings_key)) {
    return std::nullopt;
  }
  return settings.value(settings_key).toString();
}

bool IniRegistry::WriteString(RegistryRoot root, const QString& key, const QString& name,
                              const QString& value) {
  QDir().mkpath(QFileInfo(file_path_).absolutePath());
  QSettings settings(file_path_, QSettings::IniFormat);
  settings.setValue(SettingsKey(root, key, name), value);
  settings.sync();
  parsed_.reset();
  return settings.status() == QSettings::NoError;
}

bool IniRegistry::DeleteValue(RegistryRoot root, const QString& key, const QString& name) {
  QSettings settings(file_path_, QSettings::IniFormat);
  settings.remove(SettingsKey(root, key, name));
  settings.sync();
  parsed_.reset();
  return settings.status() == QSettings::NoError;
}

}  // namespace scrapwell
