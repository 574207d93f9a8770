#pragma once

#include "platform/registry.h"

namespace scrapwell {

// Keeps the registry's keys and values in one INI file (by default
// $XDG_CONFIG_HOME/Scrapwell/registry.ini). Each hive is a top-level group and
// each key path a nested group, so the file stays readable by hand.
class IniRegistry : public Registry {
 public:
  explicit IniRegistry(QString file_path = DefaultFilePath());

  static QString DefaultFilePath();

  std::optional<QString> ReadString(RegistryRoot root, const QString& key,
                                    const QString& name) const override;
  bool WriteString(RegistryRoot root, const QString& key, const QString& name,
                   const QString& value) override;
  bool DeleteValue(RegistryRoot root, const QString& key, const QString& name) override;

  const QString& file_path() const { return file_path_; }

 private:
  QString SettingsKey(RegistryRoot root, const QString& key, const QString& name) const;

  QString file_path_;
};

}  // namespace scrapwell
