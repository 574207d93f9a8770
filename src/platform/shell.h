#pragma once

#include <QString>

namespace scrapwell {

// The desktop shell's answers about well-known places.
class Shell {
 public:
  virtual ~Shell() = default;

  // Folder of the running executable, without a trailing separator.
  virtual QString ProgramFolder() const = 0;
  // The user's per-user application-data folder (the parent of our own data
  // folder), without a trailing separator; empty when the desktop has none.
  virtual QString AppDataFolder() const = 0;
};

}  // namespace scrapwell
