/*
 * Implements the private desktop: a temporary home with its own XDG folders, Xvfb on the first
 * free display from 91 to 199, openbox as window manager, and on request a dbus-daemon, with the
 * program and every helper tool started through Launch in the session's environment. Nearly every
 * query about windows, the database or the clipboard goes through Run, which returns a tool's
 * trimmed output or empty on any failure, so callers poll with WaitFor because empty may only mean
 * "not yet". Start must succeed before anything is launched, and StartSessionBus must come before
 * the launches that should see the bus, since Environment reads the bus address each time it
 * builds the environment.
 */
#include "e2e/desktop_session.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace scrapwell::e2e {
namespace {

// Start tries these numbers in order, 109 in all, and keeps the first one whose server comes up.
constexpr int kFirstDisplay = 91;
constexpr int kLastDisplay = 199;

// Whether the X server `server` holds display `number`: its lock file names
// it. Another test starting a server on the same number at the same moment
// makes the socket appear too, while this one gives up.
bool ServerHoldsDisplay(const QProcess& server, int number) {
  QFile lock(QString("/tmp/.X%1-lock").arg(number));
  if (server.state() != QProcess::Running || !lock.open(QIODevice::ReadOnly)) return false;
  // The lock holds the server's pid as padded text, so trimming it gives e.g. "4321" to compare
  // with processId(); a lock naming another pid means another server won the number.
  return lock.readAll().trimmed().toLongLong() == server.processId() &&
         QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number));
}

// A "Name:  123 kB" line of /proc/<pid>/status, in MiB; negative when absent.
double StatusMegabytes(const QProcess& process, const QByteArray& name) {
  QFile status(QString("/proc/%1/status").arg(process.processId()));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(name + ':')) {
      // E.g. "VmHWM:\t  123456 kB": after "VmHWM:" and trimming comes "123456 kB", whose first
      // word 123456 divided by 1024 gives about 120.6 MiB.
      return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
  }
  return -1;
}

// Either file alone marks the number as taken, so a leftover lock or socket from an ended server
// also makes Start skip it.
bool DisplayInUse(int number) {
  return QFileInfo::exists(QString("/tmp/.X%1-lock").arg(number)) ||
         QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number));
}

}  // namespace

DesktopSession::DesktopSession() {
  for (const char* folder : {".config", ".local/share", ".cache", "runtime"}) {
    QDir(home_.path()).mkpath(folder);
  }
  // The XDG base directory spec requires the runtime folder to be owned by the user with mode
  // 0700.
  QFile::setPermissions(home_.filePath("runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

DesktopSession::~DesktopSession() {
  // The clients go before Xvfb, so they are not cut off from their display while still running.
  Stop(bus_.get());
  Stop(openbox_.get());
  Stop(xvfb_.get());
}

// SIGTERM with two seconds' grace, then SIGKILL and up to two more seconds, so each process can
// hold up the teardown for about four seconds.
void DesktopSession::Stop(QProcess* process) {
  if (!process || process->state() == QProcess::NotRunning) return;
  process->terminate();
  if (!process->waitForFinished(2000)) {
    process->kill();
    process->waitForFinished(2000);
  }
}

void DesktopSession::SendSigterm(const QProcess& process) {
  const qint64 pid = process.processId();
  if (pid > 0) kill(static_cast<pid_t>(pid), SIGTERM);
}

double DesktopSession::PeakResidentMegabytes(const QProcess& process) {
  return StatusMegabytes(process, "VmHWM");
}

double DesktopSession::ResidentMegabytes(const QProcess& process) {
  return StatusMegabytes(process, "VmRSS");
}

QString DesktopSession::config_home() const { return home_.filePath(".config"); }
QString DesktopSession::data_home() const { return home_.filePath(".local/share"); }
QString DesktopSession::DatabasePath() const { return data_home() + "/Scrapwell/scrapwell.db3"; }
QString DesktopSession::RegistryPath() const { return config_home() + "/Scrapwell/registry.ini"; }

QProcessEnvironment DesktopSession::Environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display_);
  environment.insert("HOME", home_.path());
  environment.insert("XDG_CONFIG_HOME", config_home());
  environment.insert("XDG_DATA_HOME", data_home());
  environment.insert("XDG_CACHE_HOME", home_.filePath(".cache"));
  environment.insert("XDG_RUNTIME_DIR", home_.filePath("runtime"));
  environment.insert("QT_QPA_PLATFORM", "xcb");
  // No session bus but the session's own: nothing reaches the user's own
  // keyring or desktop.
  environment.insert("DBUS_SESSION_BUS_ADDRESS", bus_address_.isEmpty()
                                                     ? "unix:path=" + home_.filePath("no-bus")
                                                     : bus_address_);
  environment.remove("WAYLAND_DISPLAY");
  // SESSION_MANAGER would let the program register with the user's own X session manager.
  environment.remove("SESSION_MANAGER");
  return environment;
}

std::unique_ptr<QProcess> DesktopSession::Launch(
    const QString& program, const QStringList& arguments, bool quiet,
    const std::optional<QProcessEnvironment>& environment) const {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(environment.value_or(Environment()));
  if (quiet) {
    process->setStandardErrorFile(QProcess::nullDevice());
  } else {
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }
  // A test that crashes must not leave a server or a program behind.
  process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  process->start(program, arguments);
  // A failed start is not reported here; the returned process is then simply not running.
  process->waitForStarted(5000);
  return process;
}

QString DesktopSession::StartSessionBus() {
  if (!bus_address_.isEmpty()) return bus_address_;
  // --print-address=1 writes the bus address as one line to standard output, which is read until
  // its newline arrives or the daemon exits; an early exit leaves the address empty.
  bus_ = Launch("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
  QByteArray address;
  WaitFor([&] {
    bus_->waitForReadyRead(50);
    address += bus_->readAllStandardOutput();
    return address.contains('\n') || bus_->state() != QProcess::Running;
  });
  bus_address_ = QString::fromUtf8(address.trimmed());
  return bus_address_;
}

bool DesktopSession::Start() {
  // The loop stops once xvfb_ is set; a server that did not take its number is destroyed with
  // `server` at the end of its pass, and destroying a QProcess kills its process.
  for (int number = kFirstDisplay; number <= kLastDisplay && !xvfb_; ++number) {
    if (DisplayInUse(number)) continue;
    display_ = QString(":%1").arg(number);
    auto server = Launch("Xvfb", {display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    const bool up = WaitFor(
        [&] { return server->state() != QProcess::Running || ServerHoldsDisplay(*server, number); },
        std::chrono::seconds(10));
    // The check is repeated because WaitFor also ends when the server exits.
    if (up && ServerHoldsDisplay(*server, number)) xvfb_ = std::move(server);
  }
  if (!xvfb_) {
    error_ = "Xvfb did not start on any free display";
    return false;
  }
  const QString ready_file = home_.filePath("openbox-ready");
  // openbox runs the --startup command once it is up, so the file appearing marks the window
  // manager as ready.
  openbox_ = Launch("openbox", {"--startup", "touch " + ready_file});
  if (!WaitFor([&] { return QFileInfo::exists(ready_file); })) {
    error_ = "openbox did not start";
    return false;
  }
  return true;
}

std::unique_ptr<QProcess> DesktopSession::StartProgram(const QStringList& arguments) const {
  return Launch(SCRAPWELL_BINARY, arguments);
}

std::unique_ptr<QProcess> DesktopSession::StartAccessibleProgram() const {
  QProcessEnvironment environment = Environment();
  environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  return Launch(SCRAPWELL_BINARY, {}, /*quiet=*/false, environment);
}

QString DesktopSession::Run(const QString& program, const QStringList& arguments) const {
  // Tools report windows that vanished while they looked; the callers poll
  // again, so that noise is dropped.
  auto process = Launch(program, arguments, /*quiet=*/true);
  // A tool that fails, exits non-zero or runs past ten seconds gives the same empty string as one
  // that prints nothing.
  if (!process->waitForFinished(10000) || process->exitCode() != 0) return QString();
  return QString::fromUtf8(process->readAllStandardOutput()).trimmed();
}

QString DesktopSession::Setting(const QString& name) const {
  // The name goes in as a bound parameter, not into the SQL text.
  return Run("sqlite3", {DatabasePath(), "-cmd", ".parameter set @name '" + name + "'",
                         "SELECT VALUE FROM SETTINGS WHERE NAME=@name"});
}

namespace {

// A text as an SQL string literal.
QString Quoted(QString text) { return "'" + text.replace('\'', "''") + "'"; }

}  // namespace

void DesktopSession::ShowThisProcessWindowsHere() const {
  // Changes only this process's own environment, so it affects Qt platform setup that happens
  // after this call.
  qputenv("DISPLAY", display_.toUtf8());
  qputenv("QT_QPA_PLATFORM", "xcb");
}

bool DesktopSession::WaitForMainWindow(std::chrono::milliseconds timeout) const {
  return WaitFor([&] { return !MainWindowId().isEmpty(); }, timeout);
}

bool DesktopSession::MakeStore(std::chrono::milliseconds timeout) const {
  std::unique_ptr<QProcess> program = StartProgram();
  const bool shown = WaitForMainWindow(timeout);
  // The result is whether the window showed; how the program ended does not change it.
  EndProgram(program.get(), timeout);
  return shown;
}

void DesktopSession::EndProgram(QProcess* program, std::chrono::milliseconds wait) {
  if (!program || program->state() == QProcess::NotRunning) return;
  SendSigterm(*program);
  program->waitForFinished(int(wait.count()));
}

QString DesktopSession::Sql(const QString& statements) const {
  return Run("sqlite3", {DatabasePath(), statements});
}

QString DesktopSession::ReadDatabase(const QString& path, const QString& sql) const {
  // With immutable=1 SQLite takes no locks and assumes the file does not change, so a read can
  // meet a half-written state; callers poll until the expected answer shows.
  return Run("sqlite3", {"file:" + path + "?immutable=1", sql});
}

void DesktopSession::CopyText(const QString& text) const {
  const QString path = home_.filePath("copy");
  QFile file(path);
  // The same UTF-8 bytes are written and their count is compared, so a short write is reported,
  // though the copy still goes ahead.
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != text.toUtf8().size()) {
    qWarning("cannot write %s", qPrintable(path));
  }
  file.close();
  // xclip -i reads the file and leaves a background process owning the clipboard, so Run returns
  // while the text stays available.
  Run("xclip", {"-selection", "clipboard", "-t", "UTF8_STRING", "-i", path});
}

void DesktopSession::SetSetting(const QString& name, const QString& value) const {
  // Deleting first keeps one row per name, whether or not the setting existed.
  Sql(QString("DELETE FROM SETTINGS WHERE NAME=%1; INSERT INTO SETTINGS (NAME, VALUE) VALUES "
              "(%1, %2);")
          .arg(Quoted(name), Quoted(value)));
}

void DesktopSession::AddTextClip(const QString& text, const QString& hotkey, int action) const {
  // The payload starts with the UTF-8 byte order mark, and Size counts it: "hi" gives 5 bytes,
  // stored as X'EFBBBF6869'.
  const QByteArray payload = "\xEF\xBB\xBF" + text.toUtf8();
  // The new row takes its category and date from the welcome clip's row, so the store must exist
  // (MakeStore) before this is used.
  Sql(QString("INSERT INTO CLIPDATA (CatID, Name, Size, Date, Window, Type, URL, HotkeyChars, "
              "HotkeyAction) SELECT CatID, %1, %2, Date, '', 'Text', '', %3, %4 FROM CLIPDATA "
              "WHERE Name='Welcome to Scrapwell'; INSERT INTO BLOBS (ITEM, ClipID) VALUES (X'%5', "
              "last_insert_rowid());")
          .arg(Quoted(text.left(20)), QString::number(payload.size()), Quoted(hotkey),
               QString::number(action), QString::fromLatin1(payload.toHex())));
}

QRect DesktopSession::WindowGeometry(const QString& id) const {
  QRect rect;
  // --shell prints lines such as "X=10", "Y=20", "WIDTH=300" and "HEIGHT=200"; the text after '='
  // is taken, giving QRect(10, 20, 300, 200).
  for (const QString& line : Run("xdotool", {"getwindowgeometry", "--shell", id}).split('\n')) {
    const int value = line.section('=', 1).toInt();
    if (line.startsWith("X=")) rect.moveLeft(value);
    if (line.startsWith("Y=")) rect.moveTop(value);
    if (line.startsWith("WIDTH=")) rect.setWidth(value);
    if (line.startsWith("HEIGHT=")) rect.setHeight(value);
  }
  return rect;
}

bool DesktopSession::WaitFor(const std::function<bool()>& condition,
                             std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is checked before the deadline, so one that already holds returns true even with
  // a zero timeout.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Lets the processes' state (an ended child) be noticed between polls.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(50);
  }
  return true;
}

QString DesktopSession::WindowNamed(const QString& title) const {
  // The anchors make the match exact: "Options" does not find "Options ..." or "Data Location -
  // Options".
  return Run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"})
      .section('\n', 0, 0);
}

void DesktopSession::Activate(const QString& window) const {
  Run("xdotool", {"windowactivate", "--sync", window});
  // The result of the wait is not checked; after ten seconds the caller goes on even if another
  // window is active.
  WaitFor([&] { return Run("xdotool", {"getactivewindow"}) == window; });
}

QString DesktopSession::MainWindowId() const {
  // The program's visible window whose title is exactly the program's name.
  const QStringList ids =
      Run("xdotool", {"search", "--onlyvisible", "--classname", "^scrapwell$"}).split('\n');
  for (const QString& id : ids) {
    if (id.isEmpty() || Run("xdotool", {"getwindowname", id}) != "Scrapwell") continue;
    // The tray icon is a small window of the program's with its name too.
    if (WindowGeometry(id).width() < kTrayIconLimit) continue;
    return id;
  }
  return QString();
}

QString DesktopSession::MessageBoxId(const QString& main_window) const {
  const QStringList ids = Run("xdotool", {"search", "--onlyvisible", "--classname", "^scrapwell$"})
                              .split('\n', Qt::SkipEmptyParts);
  for (const QString& id : ids) {
    if (id == main_window || Run("xdotool", {"getwindowname", id}) != "Scrapwell") continue;
    // Only a window at least kTrayIconLimit wide counts, so the program's tray icon, which has the
    // same class and title, is not taken for a message box.
    if (WindowGeometry(id).width() >= kTrayIconLimit) return id;
  }
  return QString();
}

}  // namespace scrapwell::e2e
