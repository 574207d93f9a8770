#pragma once

#include <QAction>
#include <QObject>
#include <QString>

namespace scrapwell {

// A window's command by its control's name ("mnuExit"), as a user's script
// would find it; null when the window has none of that name.
inline QAction* ActionNamed(const QObject& window, const QString& name) {
  return window.findChild<QAction*>(name);
}

}  // namespace scrapwell
