#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace scrapwell::e2e {

// A private X desktop for one test: Xvfb on a free display, openbox as the
// window manager, and a HOME with its own XDG folders, so the real program
// runs as on a user's desktop without touching the user's files or keyring.
// Everything it starts is stopped when it goes away, also when a test fails
// or the test process dies (children get SIGKILL with their parent).
class DesktopSession {
 public:
  DesktopSession();
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // False (with the reason in error()) when Xvfb or openbox did not come up.
  bool Start();
  const QString& error() const { return error_; }

  QString display() const { return display_; }
  QString home() const { return home_.path(); }
  QString config_home() const;
  QString data_home() const;
  // Where the program keeps its database by default.
  QString DatabasePath() const;
  QString RegistryPath() const;

  // Starts a session bus of the desktop's own (dbus-daemon) that the
  // program and the clients started from here on use, as a desktop session
  // has; without it they get none. Its address; empty when it did not start.
  QString StartSessionBus();
  // The environment the session's programs run in.
  QProcessEnvironment Environment() const;

  // Starts the program (the real binary) inside the session.
  std::unique_ptr<QProcess> StartProgram(const QStringList& arguments = {}) const;
  // The same with Qt's accessibility on, so that a test can find and read
  // the program's controls over the accessibility bus (which the session
  // bus starts: StartSessionBus first).
  std::unique_ptr<QProcess> StartAccessibleProgram() const;
  // Waits until the program shows its main window.
  bool WaitForMainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Starts the program once and ends it, so that the clip store exists and
  // settings and clips can be written into it while the program does not
  // run. False when its main window did not come up.
  bool MakeStore(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Starts another X11 client inside the session (a clipboard owner, say);
  // it is stopped with the session.
  std::unique_ptr<QProcess> StartClient(const QString& program,
                                        const QStringList& arguments) const {
    return Launch(program, arguments);
  }
  // Runs a helper tool inside the session and returns its standard output
  // (trimmed); empty on failure.
  QString Run(const QString& program, const QStringList& arguments) const;
  // One value of the SETTINGS table, read with the sqlite3 tool.
  QString Setting(const QString& name) const;
  // Runs `statements` on the clip store with the sqlite3 tool (while the
  // program is not running, or does not write); its output, trimmed.
  QString Sql(const QString& statements) const;
  // Reads `sql` from the database file at `path` without locking it (the
  // program may be writing it); its output, trimmed.
  QString ReadDatabase(const QString& path, const QString& sql) const;
  // Puts `text` on the clipboard as UTF-8 with xclip, which owns it until
  // the next copy.
  void CopyText(const QString& text) const;
  // Stores a setting, as the program reads it at its next start.
  void SetSetting(const QString& name, const QString& value) const;
  // A text clip in the default category, stored as a plain UTF-8 payload and
  // named by its first 20 characters, with a hotkey value and its action.
  void AddTextClip(const QString& text, const QString& hotkey = QString(), int action = 0) const;
  // A window's rectangle as the X server reports it; empty when it has none.
  QRect WindowGeometry(const QString& id) const;

  // Makes the Qt windows this process starts (sink windows) clients of this
  // desktop's X server.
  void ShowThisProcessWindowsHere() const;
  // Ends the program, if it runs, by SIGTERM and waits up to `wait` for it.
  static void EndProgram(QProcess* program,
                         std::chrono::milliseconds wait = std::chrono::seconds(10));

  // Sends SIGTERM to `process` while it runs; nothing once it has ended:
  // its id is 0 then, and kill() with 0 would reach the whole process group,
  // the test runner included.
  static void SendSigterm(const QProcess& process);
  // The process's peak resident memory so far (VmHWM) in MiB; negative when
  // it cannot be read.
  static double PeakResidentMegabytes(const QProcess& process);
  // The same now (VmRSS).
  static double ResidentMegabytes(const QProcess& process);

  // Polls `condition` until it holds or the time is up.
  static bool WaitFor(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Tray icons are at most this wide; the main window is never so narrow.
  static constexpr int kTrayIconLimit = 64;
  // Id of the visible main window, empty when there is none.
  QString MainWindowId() const;
  // Id of the first visible window titled exactly `title`; empty when none.
  QString WindowNamed(const QString& title) const;
  // Activates `window` and waits (a while) until it is the active one.
  void Activate(const QString& window) const;
  // A window of the program's other than `main_window` and the tray icon,
  // titled as the program (its message boxes); empty when there is none.
  QString MessageBoxId(const QString& main_window) const;

 private:
  // Runs `program` in `environment`, the session's Environment() when none.
  std::unique_ptr<QProcess> Launch(
      const QString& program, const QStringList& arguments, bool quiet = false,
      const std::optional<QProcessEnvironment>& environment = std::nullopt) const;
  static void Stop(QProcess* process);

  QTemporaryDir home_;
  QString display_;
  QString error_;
  std::unique_ptr<QProcess> xvfb_;
  std::unique_ptr<QProcess> openbox_;
  std::unique_ptr<QProcess> bus_;
  QString bus_address_;
};

}  // namespace scrapwell::e2e
