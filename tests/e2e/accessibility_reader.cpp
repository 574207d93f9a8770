/*
 * Reads the accessibility tree over D-Bus: the constructor asks the session bus's org.a11y.Bus
 * service for the address of the accessibility bus, and each later query goes to that address.
 * NamesInWindow and ScreenRectOf both start from ObjectsInWindow, which finds the windows with the
 * given title under the registry root and gathers their descendants breadth first through
 * Children, while Name reads each object's Name property. If the address lookup failed, address_
 * stays empty, and both public queries return empty results.
 */
#include "e2e/accessibility_reader.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QQueue>

namespace scrapwell::e2e {
namespace {

// A window of a few hundred controls is read whole; a runaway tree is not.
constexpr int kMostObjects = 600;

// Connections are named by their address: a named connection outlives the
// reader, and the next test's desktop has buses of its own.
QDBusConnection Bus(const QString& address) {
  // Qt returns the open connection when one of that name exists, so every call for the same
  // address shares one connection.
  return QDBusConnection::connectToBus(address, "e2e " + address);
}

}  // namespace

AccessibilityReader::AccessibilityReader(const QString& session_bus) {
  QDBusConnection session = Bus(session_bus);
  const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
      "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
  // On an error reply address_ stays empty, which ObjectsInWindow treats as no windows.
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
    address_ = reply.arguments().first().toString();
  }
}

QStringList AccessibilityReader::NamesInWindow(const QString& title) const {
  QStringList names;
  for (const Object& object : ObjectsInWindow(title)) names.append(Name(object));
  return names;
}

QRect AccessibilityReader::ScreenRectOf(const QString& title, const QString& name) const {
  for (const Object& object : ObjectsInWindow(title)) {
    // Returns at the first object with a matching name, whether or not its extents can be read.
    if (Name(object) != name) continue;
    QDBusMessage get = QDBusMessage::createMethodCall(object.bus_name, object.path,
                                                      "org.a11y.atspi.Component", "GetExtents");
    // The extents arrive as one structure of four ints: x, y, width, height.
    get.setArguments({QVariant::fromValue(uint(0))});  // ATSPI_COORD_TYPE_SCREEN
    const QDBusMessage reply = Bus(address_).call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return {};
    const QDBusArgument extents = reply.arguments().first().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    extents.beginStructure();
    extents >> x >> y >> width >> height;
    extents.endStructure();
    return QRect(x, y, width, height);
  }
  return {};
}

QList<AccessibilityReader::Object> AccessibilityReader::ObjectsInWindow(
    const QString& title) const {
  QList<Object> objects;
  if (address_.isEmpty()) return objects;
  QQueue<Object> queue;
  // Applications are children of the registry root, and their windows are children of the
  // applications; every window with a matching title is queued.
  for (const Object& app :
       Children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"})) {
    for (const Object& window : Children(app)) {
      if (Name(window) == title) queue.enqueue(window);
    }
  }
  // The window comes first in the list, then its children, then their children.
  while (!queue.isEmpty() && objects.size() < kMostObjects) {
    const Object object = queue.dequeue();
    objects.append(object);
    for (const Object& child : Children(object)) queue.enqueue(child);
  }
  return objects;
}

QList<AccessibilityReader::Object> AccessibilityReader::Children(const Object& object) const {
  const QDBusMessage reply = Bus(address_).call(QDBusMessage::createMethodCall(
      object.bus_name, object.path, "org.a11y.atspi.Accessible", "GetChildren"));
  QList<Object> children;
  // A failed call gives no children, which ends that branch of the walk.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
    return children;
  }
  const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
  // The reply is an array of (bus name, object path) structures.
  list.beginArray();
  while (!list.atEnd()) {
    QString name;
    QDBusObjectPath path;
    list.beginStructure();
    list >> name >> path;
    list.endStructure();
    children.append({name, path.path()});
  }
  list.endArray();
  return children;
}

QString AccessibilityReader::Name(const Object& object) const {
  QDBusMessage get = QDBusMessage::createMethodCall(object.bus_name, object.path,
                                                    "org.freedesktop.DBus.Properties", "Get");
  get.setArguments({QString("org.a11y.atspi.Accessible"), QString("Name")});
  const QDBusMessage reply = Bus(address_).call(get);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  // The property comes back wrapped in a D-Bus variant.
  return reply.arguments().first().value<QDBusVariant>().variant().toString();
}

}  // namespace scrapwell::e2e
