#pragma once

#include <memory>

#include "platform/registry.h"

namespace scrapwell {

// The registry with the desktop's autostart folder behind the "Run" key: the
// current user's value "Software\Microsoft\Windows\CurrentVersion\Run" →
// "Scrapwell" (the executable's path) is kept as the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/scrapwell.desktop, which is what makes a program
// start with the desktop session on Linux. Every other key and value goes to
// the wrapped registry.
class AutostartRegistry : public Registry {
 public:
  AutostartRegistry(std::unique_ptr<Registry> inner, QString autostart_folder = DefaultFolder());

  static QString DefaultFolder();

  std::optional<QString> ReadString(RegistryRoot root, const QString& key,
                                    const QString& name) const override;
  bool WriteString(RegistryRoot root, const QString& key, const QString& name,
                   const QString& value) override;
  bool DeleteValue(RegistryRoot root, const QString& key, const QString& name) override;

  QString EntryPath() const;

 private:
  static bool IsRunValue(RegistryRoot root, const QString& key, const QString& name);

  std::unique_ptr<Registry> inner_;
  QString folder_;
};

}  // namespace scrapwell
