#include "platform/x11/atspi_caret_locator.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QQueue>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace scrapwell {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kRegistry[] = "org.a11y.atspi.Registry";
constexpr char kRootPath[] = "/org/a11y/atspi/accessible/root";
constexpr char kAccessible[] = "org.a11y.atspi.Accessible";
constexpr char kText[] = "org.a11y.atspi.Text";

// Bits of the AT-SPI state set (AtspiStateType).
constexpr int kStateDefunct = 6;
constexpr int kStateFocused = 12;
constexpr int kStateShowing = 25;
constexpr int kStateVisible = 30;
constexpr int kStateManagesDescendants = 31;

// GetCharacterExtents in screen coordinates (ATSPI_COORD_TYPE_SCREEN).
constexpr uint kScreenCoordinates = 0;
// GetTextAtOffset by lines (ATSPI_TEXT_BOUNDARY_LINE_START).
constexpr uint kLineStartBoundary = 5;

// Bounds of the walk for the focused object: an office suite or a browser
// exposes many thousands of objects, and the budget alone would let the walk
// spend all of it in one of them.
constexpr int kMaxDepth = 16;
constexpr int kMaxObjects = 300;

struct Object {
  QString bus_name;
  QString path;
  int depth = 0;
};

// Milliseconds left until `deadline`, rounded up; 0 once it has passed.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(std::min<qint64>(left.count(), 1 << 30)) : 0;
}

// The reply's arguments; nullopt on an error reply or when no reply came
// before the deadline.
std::optional<QList<QVariant>> Call(const QDBusConnection& bus, const QDBusMessage& message,
                                    Clock::time_point deadline) {
  const int timeout = RemainingMs(deadline);
  if (timeout <= 0) return std::nullopt;
  const QDBusMessage reply = bus.call(message, QDBus::Block, timeout);
  if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
  return reply.arguments();
}

std::optional<QList<QVariant>> CallObject(const QDBusConnection& bus, const Object& object,
                                          const char* interface, const char* method,
                                          const QList<QVariant>& arguments,
                                          Clock::time_point deadline) {
  QDBusMessage message =
      QDBusMessage::createMethodCall(object.bus_name, object.path, interface, method);
  message.setArguments(arguments);
  return Call(bus, message, deadline);
}

// A D-Bus argument that Qt leaves marshalled (structures, arrays of
// integers), when its signature is `signature`. A reply of another shape is
// ignored rather than read, which Qt would complain about on the console.
std::optional<QDBusArgument> Marshalled(const QList<QVariant>& arguments, const char* signature) {
  if (arguments.size() != 1 || arguments[0].userType() != qMetaTypeId<QDBusArgument>()) {
    return std::nullopt;
  }
  QDBusArgument argument = arguments[0].value<QDBusArgument>();
  if (argument.currentSignature() != QLatin1String(signature)) return std::nullopt;
  return argument;
}

// An a(so) reply: the children of an object, or the registry's programs.
QList<Object> Objects(const QList<QVariant>& arguments, int depth) {
  QList<Object> objects;
  const std::optional<QDBusArgument> argument = Marshalled(arguments, "a(so)");
  if (!argument) return objects;
  argument->beginArray();
  while (!argument->atEnd()) {
    QString bus_name;
    QDBusObjectPath path;
    argument->beginStructure();
    *argument >> bus_name >> path;
    argument->endStructure();
    objects.append({bus_name, path.path(), depth});
  }
  argument->endArray();
  return objects;
}

// The state set of `object` as one bit per AtspiStateType; nullopt when
// the object did not answer.
std::optional<quint64> States(const QDBusConnection& bus, const Object& object,
                              Clock::time_point deadline) {
  const auto reply = CallObject(bus, object, kAccessible, "GetState", {}, deadline);
  if (!reply) return std::nullopt;
  const std::optional<QDBusArgument> argument = Marshalled(*reply, "au");
  if (!argument) return std::nullopt;
  QList<uint> words;
  *argument >> words;
  quint64 states = 0;
  for (qsizetype i = 0; i < std::min<qsizetype>(words.size(), 2); ++i) {
    states |= quint64(words[i]) << (32 * i);
  }
  return states;
}

bool Has(quint64 states, int state) { return (states >> state) & 1; }

bool IsText(const QDBusConnection& bus, const Object& object, Clock::time_point deadline) {
  const auto reply = CallObject(bus, object, kAccessible, "GetInterfaces", {}, deadline);
  return reply && reply->size() == 1 && reply->at(0).toStringList().contains(kText);
}

// The focused object of the program whose application object is `root` that
// has text; nullopt when there is none, or none was found within the bounds
// of the walk or before the deadline. Hidden objects of the program (closed
// menus, other pages of a tab widget) and the rows of large tables and
// lists, whose owners ask not to be walked, are passed over.
std::optional<Object> FocusedText(const QDBusConnection& bus, const Object& root,
                                  Clock::time_point deadline) {
  QQueue<Object> queue;
  queue.enqueue(root);
  QSet<QPair<QString, QString>> seen{{root.bus_name, root.path}};
  while (!queue.isEmpty()) {
    const Object object = queue.dequeue();
    const std::optional<quint64> states = States(bus, object, deadline);
    if (!states) {
      if (RemainingMs(deadline) <= 0) return std::nullopt;
      continue;  // gone meanwhile
    }
    if (Has(*states, kStateDefunct)) continue;
    if (Has(*states, kStateFocused) && IsText(bus, object, deadline)) return object;
    const bool shown =
        object.depth == 0 || Has(*states, kStateShowing) || Has(*states, kStateVisible);
    if (!shown || Has(*states, kStateManagesDescendants) || object.depth >= kMaxDepth) continue;
    const auto children = CallObject(bus, object, kAccessible, "GetChildren", {}, deadline);
    if (!children) continue;
    for (const Object& child : Objects(*children, object.depth + 1)) {
      if (seen.size() >= kMaxObjects) break;
      // A program that lists an object among its own descendants must not
      // send the walk round in circles.
      if (seen.contains({child.bus_name, child.path})) continue;
      seen.insert({child.bus_name, child.path});
      queue.enqueue(child);
    }
  }
  return std::nullopt;
}

std::optional<QRect> CharacterExtents(const QDBusConnection& bus, const Object& text, int offset,
                                      Clock::time_point deadline) {
  const auto reply =
      CallObject(bus, text, kText, "GetCharacterExtents", {offset, kScreenCoordinates}, deadline);
  if (!reply || reply->size() != 4) return std::nullopt;
  return QRect(reply->at(0).toInt(), reply->at(1).toInt(), reply->at(2).toInt(),
               reply->at(3).toInt());
}

bool IsLineBreak(const QDBusConnection& bus, const Object& text, int offset,
                 Clock::time_point deadline) {
  const auto reply = CallObject(bus, text, kText, "GetText", {offset, offset + 1}, deadline);
  if (!reply || reply->size() != 1) return false;
  const QString character = reply->at(0).toString();
  return character == "\n" || character == "\r" || character == QChar(QChar::LineSeparator) ||
         character == QChar(QChar::ParagraphSeparator);
}

std::optional<QRect> Caret(const QDBusConnection& bus, const Object& text,
                           Clock::time_point deadline) {
  QDBusMessage get = QDBusMessage::createMethodCall(text.bus_name, text.path,
                                                    "org.freedesktop.DBus.Properties", "Get");
  get.setArguments({QString(kText), QString("CaretOffset")});
  const auto reply = Call(bus, get, deadline);
  if (!reply || reply->size() != 1) return std::nullopt;
  bool ok = false;
  const int offset = reply->at(0).value<QDBusVariant>().variant().toInt(&ok);
  if (!ok || offset < 0) return std::nullopt;  // -1: the object has no caret

  const std::optional<QRect> at = CharacterExtents(bus, text, offset, deadline);
  if (!at) return std::nullopt;
  if (at->height() > 0) return QRect(at->x(), at->y(), std::max(at->width(), 1), at->height());
  // Behind the last character there is no character, and some programs
  // (Qt's) answer with an empty rectangle: the caret stands at the right
  // edge of the character before it. An empty text has no character to go
  // by.
  if (offset == 0) return std::nullopt;
  const std::optional<QRect> before = CharacterExtents(bus, text, offset - 1, deadline);
  if (!before || before->height() <= 0) return std::nullopt;
  if (!IsLineBreak(bus, text, offset - 1, deadline)) {
    return QRect(before->x() + before->width(), before->y(), 1, before->height());
  }
  // Behind a line break the caret starts the next line: below the line of
  // the break, at the left of where that line starts.
  const auto line =
      CallObject(bus, text, kText, "GetTextAtOffset", {offset - 1, kLineStartBoundary}, deadline);
  if (!line || line->size() != 3) return std::nullopt;
  const std::optional<QRect> start = CharacterExtents(bus, text, line->at(1).toInt(), deadline);
  if (!start || start->height() <= 0) return std::nullopt;
  return QRect(start->x(), before->y() + before->height(), 1, before->height());
}

}  // namespace

AtSpiCaretLocator::AtSpiCaretLocator(std::function<qint64(WindowId)> process_of)
    : process_of_(std::move(process_of)) {}

AtSpiCaretLocator::~AtSpiCaretLocator() {
  if (!connection_.isEmpty()) QDBusConnection::disconnectFromBus(connection_);
}

QString AtSpiCaretLocator::AccessibilityBus(Deadline deadline) {
  if (!connection_.isEmpty()) {
    if (QDBusConnection(connection_).isConnected()) return connection_;
    QDBusConnection::disconnectFromBus(connection_);
    connection_.clear();
    processes_.clear();
  }
  const QDBusConnection session = QDBusConnection::sessionBus();
  if (!session.isConnected()) return QString();
  // The session bus starts the accessibility bus on the first question
  // (D-Bus activation), which may take longer than one budget; the next
  // question finds it running.
  const auto reply = Call(
      session,
      QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
      deadline);
  if (!reply || reply->size() != 1) return QString();
  return ConnectTo(reply->at(0).toString());
}

QString AtSpiCaretLocator::ConnectTo(const QString& address) {
  if (address.isEmpty()) return QString();
  const QString name = QString("scrapwell-a11y-%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
  if (!QDBusConnection::connectToBus(address, name).isConnected()) {
    QDBusConnection::disconnectFromBus(name);
    return QString();
  }
  connection_ = name;
  return connection_;
}

void AtSpiCaretLocator::Prepare() {
  if (!connection_.isEmpty() || answers_) return;
  const QDBusConnection session = QDBusConnection::sessionBus();
  if (!session.isConnected()) return;
  answers_ = std::make_unique<QObject>();
  auto* watcher = new QDBusPendingCallWatcher(
      session.asyncCall(QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                       "org.a11y.Bus", "GetAddress")),
      answers_.get());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, answers_.get(),
                   [this](QDBusPendingCallWatcher* answer) {
                     answer->deleteLater();
                     const QDBusMessage reply = answer->reply();
                     if (!connection_.isEmpty() || reply.type() != QDBusMessage::ReplyMessage ||
                         reply.arguments().size() != 1) {
                       return;
                     }
                     ConnectTo(reply.arguments().front().toString());
                   });
}

QList<std::pair<QString, QString>> AtSpiCaretLocator::Applications(const QString& bus_name,
                                                                   qint64 process,
                                                                   Deadline deadline) {
  const QDBusConnection bus(bus_name);
  const auto reply =
      CallObject(bus, {kRegistry, kRootPath}, kAccessible, "GetChildren", {}, deadline);
  if (!reply) return {};
  const QList<Object> applications = Objects(*reply, 0);

  // Programs that left the bus are forgotten.
  QSet<QString> present;
  for (const Object& application : applications) present.insert(application.bus_name);
  for (auto it = processes_.begin(); it != processes_.end();) {
    it = present.contains(it.key()) ? std::next(it) : processes_.erase(it);
  }

  QList<std::pair<QString, QString>> matching;
  for (const Object& application : applications) {
    auto known = processes_.constFind(application.bus_name);
    if (known == processes_.constEnd()) {
      const auto pid =
          Call(bus,
               QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "GetConnectionUnixProcessID")
                   << application.bus_name,
               deadline);
      if (!pid) {
        if (RemainingMs(deadline) <= 0) break;
        continue;  // left the bus meanwhile
      }
      known = processes_.insert(application.bus_name, pid->value(0).toLongLong());
    }
    if (*known == process) matching.append({application.bus_name, application.path});
  }
  return matching;
}

std::optional<QRect> AtSpiCaretLocator::CaretRect(WindowId window,
                                                  std::chrono::milliseconds budget) {
  const Deadline deadline = Clock::now() + budget;
  const qint64 process = process_of_ ? process_of_(window) : 0;
  if (process <= 0 || process == QCoreApplication::applicationPid()) return std::nullopt;
  const QString bus_name = AccessibilityBus(deadline);
  if (bus_name.isEmpty()) return std::nullopt;
  const QDBusConnection bus(bus_name);
  for (const auto& [application_bus, application_path] :
       Applications(bus_name, process, deadline)) {
    const std::optional<Object> text =
        FocusedText(bus, {application_bus, application_path, 0}, deadline);
    if (text) return Caret(bus, *text, deadline);
  }
  return std::nullopt;
}

}  // namespace scrapwell
