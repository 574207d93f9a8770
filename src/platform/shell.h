#pragma once

#include <QString>
#include <QUrl>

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
  // Opens `url` with the program the desktop uses for it (a web address in
  // the user's browser); false when the desktop has none.
  virtual bool OpenUrl(const QUrl& url) const = 0;
};

}  // namespace scrapwell
