#pragma once

#include <QSettings>
#include <memory>
#include <optional>

#include "platform/registry.h"

namespace scrapwell {

// Keeps the registry's keys and values in one INI file (by default
// $XDG_CONFIG_HOME/Scrapwell/registry.ini). Each hive is a top-level group and
// each key path a nested group, so the file stays readable by hand.
//
// The file is parsed once and parsed again only when it changes on disk
// (another file in its place, as a save writes it, or another size or
// modification time): values are read at every capture, and the file may be
// edited by hand or by another program meanwhile.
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
  struct FileStamp {
    bool exists = false;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
  };

  QString SettingsKey(RegistryRoot root, const QString& key, const QString& name) const;
  FileStamp StampNow() const;
  // The file as last parsed, parsed again first when it changed.
  QSettings& Parsed() const;

  QString file_path_;
  mutable std::unique_ptr<QSettings> parsed_;
  mutable FileStamp parsed_stamp_;
};

}  // namespace scrapwell
