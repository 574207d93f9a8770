#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace scrapwell::e2e {

// Reads what the program's windows show through the accessibility bus
// (AT-SPI), as a screen reader would, and where their controls are on
// screen, so a test can click them as a user does. The program joins that
// bus when it starts with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in a session
// that has a session bus (DesktopSession::StartSessionBus).
class AccessibilityReader {
 public:
  explicit AccessibilityReader(const QString& session_bus);

  // The names (a label's text, a button's caption) of every object inside
  // the top-level window titled `title`.
  QStringList NamesInWindow(const QString& title) const;
  // The screen rectangle of the first object named `name` inside the
  // top-level window titled `title`; empty when there is none.
  QRect ScreenRectOf(const QString& title, const QString& name) const;

 private:
  struct Object {
    QString bus_name;
    QString path;
  };
  // Every object inside the windows titled `title`, breadth first.
  QList<Object> ObjectsInWindow(const QString& title) const;
  QList<Object> Children(const Object& object) const;
  QString Name(const Object& object) const;

  QString address_;
};

}  // namespace scrapwell::e2e
