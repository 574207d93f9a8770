#pragma once

#include <QString>
#include <optional>

namespace scrapwell {

// The two registry hives the program touches.
enum class RegistryRoot { CurrentUser, LocalMachine };

// Hierarchical key/value settings outside the clip store, shaped after the
// Windows registry: keys are backslash-separated paths ("Software\\X\\Y"),
// values are named strings. Keys are created on first write.
class Registry {
 public:
  virtual ~Registry() = default;

  // The value's text, or nullopt when the key or the value does not exist or
  // cannot be read.
  virtual std::optional<QString> ReadString(RegistryRoot root, const QString& key,
                                            const QString& name) const = 0;
  // Creates the key when missing. False when the value could not be stored.
  virtual bool WriteString(RegistryRoot root, const QString& key, const QString& name,
                           const QString& value) = 0;
  // True when the value is gone afterwards (also when it never existed).
  virtual bool DeleteValue(RegistryRoot root, const QString& key, const QString& name) = 0;
};

// The value that makes the program start with the desktop session: the
// current user's "Run" key holds the executable's path under the program's
// name. Each backend keeps it where its desktop looks (an XDG autostart entry
// on Linux).
inline constexpr char kRunRegistryKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunRegistryValue[] = "Scrapwell";

}  // namespace scrapwell
