// Printing in the real program: "File → Print Preview" on a long clip, read
// over the accessibility bus, and Ctrl+P through Qt's own print dialog into
// its PDF file.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQueue>
#include <QRegularExpression>
#include <QThread>

#include "e2e/desktop_session.h"

namespace scrapwell::e2e {
namespace {

// An object on the accessibility bus.
struct Accessible {
  QString bus_name;
  QString path;
};

// Reads what the program's windows show through the accessibility bus (AT-SPI),
// as a screen reader would.
class AccessibilityReader {
 public:
  explicit AccessibilityReader(const QString& session_bus) {
    QDBusConnection session = QDBusConnection::connectToBus(session_bus, "print-e2e-session");
    const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      address_ = reply.arguments().first().toString();
    }
  }

  // The names (a label's text, a button's caption) of every object inside
  // the top-level window titled `title`.
  QStringList NamesInWindow(const QString& title) const {
    if (address_.isEmpty()) return {};
    const QDBusConnection bus = QDBusConnection::connectToBus(address_, "print-e2e-a11y");
    QQueue<Accessible> queue;
    for (const Accessible& app :
         Children(bus, {"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"})) {
      for (const Accessible& window : Children(bus, app)) {
        if (Name(bus, window) == title) queue.enqueue(window);
      }
    }
    QStringList names;
    for (int visited = 0; !queue.isEmpty() && visited < 400; ++visited) {
      const Accessible object = queue.dequeue();
      names.append(Name(bus, object));
      for (const Accessible& child : Children(bus, object)) queue.enqueue(child);
    }
    return names;
  }

 private:
  static QList<Accessible> Children(const QDBusConnection& bus, const Accessible& object) {
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        object.bus_name, object.path, "org.a11y.atspi.Accessible", "GetChildren"));
    QList<Accessible> children;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
      return children;
    }
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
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

  static QString Name(const QDBusConnection& bus, const Accessible& object) {
    QDBusMessage get = QDBusMessage::createMethodCall(object.bus_name, object.path,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({QString("org.a11y.atspi.Accessible"), QString("Name")});
    const QDBusMessage reply = bus.call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().first().value<QDBusVariant>().variant().toString();
  }

  QString address_;
};

class PrintTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Start()) << session_.error().toStdString(); }
  void TearDown() override { DesktopSession::EndProgram(program_.get()); }

  // A clip of `count` lines "Line n", the newest, so it is shown at start.
  void AddLongClip(int count) {
    QStringList lines;
    for (int line = 1; line <= count; ++line) lines.append(QString("Line %1").arg(line));
    session_.AddTextClip(lines.join("\r\n"));
  }

  void StartProgram() {
    program_ = session_.StartProgram();
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
    main_window_ = session_.MainWindowId();
    Keys({"windowactivate", "--sync", main_window_});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return ActiveWindow() == main_window_; }));
    QThread::msleep(500);  // the first clip is shown
  }

  void Keys(const QStringList& arguments) const { session_.Run("xdotool", arguments); }
  QString ActiveWindow() const { return session_.Run("xdotool", {"getactivewindow"}); }
  QString WindowNamed(const QString& title) const {
    return session_.Run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"})
        .section('\n', 0, 0);
  }

  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
  QString main_window_;
};

TEST_F(PrintTest, ThePreviewOfALongClipCountsItsPagesAndNextMovesOn) {
  const QString bus = session_.StartSessionBus();
  ASSERT_FALSE(bus.isEmpty()) << "no session bus";
  // The program joins the accessibility bus, which the session bus starts.
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  ASSERT_TRUE(session_.MakeStore());
  AddLongClip(200);
  StartProgram();
  qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");

  Keys({"key", "alt+f"});
  QThread::msleep(300);  // the menu opens
  Keys({"key", "v"});    // "Print Pre&view ..."
  QString preview;
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    return !(preview = WindowNamed("Print Preview")).isEmpty();
  })) << "no preview window";

  const AccessibilityReader reader(bus);
  const QRegularExpression page_label("^Page (\\d+) of (\\d+)$");
  const auto shown_page = [&] {
    for (const QString& name : reader.NamesInWindow("Print Preview")) {
      const QRegularExpressionMatch match = page_label.match(name);
      if (match.hasMatch()) return match.captured(0);
    }
    return QString();
  };
  QString label;
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !(label = shown_page()).isEmpty(); }))
      << "no page label in the preview";
  const QRegularExpressionMatch first = page_label.match(label);
  EXPECT_EQ(first.captured(1), "1");
  const int pages = first.captured(2).toInt();
  EXPECT_GE(pages, 4);  // 200 lines of 10 points, about 55 a page

  Keys({"windowactivate", "--sync", preview});
  Keys({"key", "alt+n"});  // "&Next"
  EXPECT_TRUE(DesktopSession::WaitFor([&] {
    return shown_page() == QString("Page 2 of %1").arg(pages);
  })) << shown_page().toStdString();
  Keys({"key", "Escape"});
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return WindowNamed("Print Preview").isEmpty(); }));
}

TEST_F(PrintTest, CtrlPPrintsTheShownClipThroughThePrintDialogIntoAPdfFile) {
  ASSERT_TRUE(session_.MakeStore());
  AddLongClip(80);
  StartProgram();

  Keys({"key", "ctrl+p"});
  QString dialog;
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !(dialog = WindowNamed("Print")).isEmpty(); },
                                      std::chrono::seconds(20)))
      << "no print dialog";
  Keys({"windowactivate", "--sync", dialog});
  QThread::msleep(500);
  // With no printer installed the dialog prints to a PDF file named after
  // the document, in the home folder.
  Keys({"key", "Return"});
  const QString pdf = session_.home() + "/Scrapwell Document.pdf";
  ASSERT_TRUE(
      DesktopSession::WaitFor([&] { return QFileInfo(pdf).size() > 0; }, std::chrono::seconds(20)))
      << "no PDF; files in the home folder: "
      << QDir(session_.home()).entryList(QDir::Files).join(", ").toStdString();
  QThread::msleep(500);  // written to its end
  const QString text = session_.Run("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(text.contains("Line 1")) << text.left(300).toStdString();
  EXPECT_TRUE(text.contains("Line 80"));
  EXPECT_TRUE(text.contains("Page 2"));
}

}  // namespace
}  // namespace scrapwell::e2e
