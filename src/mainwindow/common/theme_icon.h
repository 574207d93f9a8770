#pragma once

#include <QIcon>
#include <QString>

namespace scrapwell {

// The desktop theme's icon of that name; when the theme has none, the same
// icon from the Adwaita theme (a Debian package, free licence), whose
// symbolic variant is the one it ships for most actions. One set for the
// menus, the toolbar and the window.
QIcon ThemeIcon(const QString& name);

// The program's own icon (bundled with the program).
QIcon ProgramIcon();

}  // namespace scrapwell
