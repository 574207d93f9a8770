#include "mainwindow/common/theme_icon.h"

#include <QStandardPaths>

// Resources of a static library must be registered by name, outside any
// namespace.
static void InitMainWindowResources() { Q_INIT_RESOURCE(mainwindow); }

namespace scrapwell {

namespace {

// Without a desktop environment (a bare window manager, or no display at all)
// Qt knows no icon theme and no icon folders; the Adwaita theme from the
// system's icon folders then serves as the theme.
void EnsureIconTheme() {
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& folder : QStandardPaths::locateAll(
           QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory)) {
    if (!paths.contains(folder)) paths << folder;
  }
  QIcon::setThemeSearchPaths(paths);
  QIcon::setFallbackThemeName("Adwaita");
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") {
    QIcon::setThemeName("Adwaita");
  }
}

}  // namespace

QIcon ThemeIcon(const QString& name) {
  static const bool theme_ready = (EnsureIconTheme(), true);
  Q_UNUSED(theme_ready);
  if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return QIcon::fromTheme(name + "-symbolic");
}

QIcon ProgramIcon() {
  static const bool registered = (InitMainWindowResources(), true);
  Q_UNUSED(registered);
  return QIcon(":/scrapwell/scrapwell.svg");
}

}  // namespace scrapwell
