#pragma once

#include "platform/shell.h"

namespace scrapwell {

// Shell answers from the freedesktop.org conventions (XDG base folders).
class DesktopShell : public Shell {
 public:
  QString ProgramFolder() const override;
  // $XDG_DATA_HOME (usually ~/.local/share): the Linux counterpart of the
  // per-user roaming application-data folder.
  QString AppDataFolder() const override;
  // Through the desktop's handler for the scheme (xdg-open and friends),
  // never through a shell command line.
  bool OpenUrl(const QUrl& url) const override;
};

}  // namespace scrapwell
