#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "mail/smtp_transport.h"
#include "platform/web_view.h"

namespace scrapwell {

struct CapturePlatform;
struct PastePlatform;
class DataProtection;
class Registry;
class Shell;
class TfrmMain;
struct ClipSession;

// What the program entry hands to start-up.
struct StartupEnvironment {
  const Shell* shell = nullptr;
  Registry* registry = nullptr;
  DataProtection* protection = nullptr;
  // What clip capture runs on; may be null (nothing is captured).
  const CapturePlatform* capture_platform = nullptr;
  // Hotkeys, keyboard, windows and clipboard for pasting; may be null.
  const PastePlatform* paste_platform = nullptr;
  // Command-line arguments without the program path.
  QStringList arguments;
  // Makes the web view of the viewer's "Web Browser" tab; empty when the
  // program has none.
  WebViewFactory make_web_view;
  SmtpTransportFactory make_smtp_transport;
};

// What start-up showed, for whoever wants to know.
struct StartupReport {
  bool splash_shown = false;
  QList<int> splash_progress;
};

// A file that ships with the program: beside the executable (the program
// folder), else in the installed data folder (<prefix>/share/scrapwell). The
// program-folder path when neither exists.
QString ProgramFile(const QString& program_folder, const QString& name);

// Creates the main window on `session` (which must outlive it) and runs its
// start-up behind the splash window (unless the registry's "SplashScreen4" is
// "N"). A failing step is shown in the error box; the window is returned with
// what was done. The window is not shown yet.
std::unique_ptr<TfrmMain> StartMainWindow(const StartupEnvironment& environment,
                                          ClipSession& session, StartupReport* report = nullptr);

}  // namespace scrapwell
