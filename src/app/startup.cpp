/*
 * Starts the program behind an optional splash window. It finds shipped files, builds the main
 * window on the session, gathers the environment's services into StartupServices and runs
 * FormCreate under RunGuarded. The data folder is resolved only when its callback is called, not
 * here. Splash progress goes to the splash and, when a report is given, into its list.
 */
#include "app/startup.h"

#include <QDir>
#include <QFileInfo>

#include "app/data_folder.h"
#include "app/error_guard.h"
#include "app/registry_keys.h"
#include "app/splash_window.h"
#include "app/upgrade_window.h"
#include "mainwindow/frame/tfrm_main.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace scrapwell {

QString ProgramFile(const QString& program_folder, const QString& name) {
  const QString beside = QDir(program_folder).filePath(name);
  if (QFileInfo::exists(beside)) return beside;
  // For example, the program folder /usr/bin gives /usr/bin/../share/scrapwell/name, which is
  // cleaned to /usr/share/scrapwell/name.
  const QString installed = QDir(program_folder).filePath("../share/scrapwell/" + name);
  if (QFileInfo::exists(installed)) return QDir::cleanPath(installed);
  // When neither file exists the path beside the executable is returned, so a reader's error names
  // that path.
  return beside;
}

std::unique_ptr<TfrmMain> StartMainWindow(const StartupEnvironment& environment,
                                          ClipSession& session, StartupReport* report) {
  const QString program_folder = environment.shell->ProgramFolder();
  // Only "N" turns the splash off; "n" or anything else keeps it.
  const bool with_splash =
      environment.registry
          ->ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kSplashScreenValue)
          .value_or(QString()) != "N";
  std::unique_ptr<TfrmSplash> splash;
  if (with_splash) {
    splash = std::make_unique<TfrmSplash>(ProgramFile(program_folder, "splash40.jpg"));
    splash->ShowNow();
    if (report) report->splash_shown = true;
  }

  auto window = std::make_unique<TfrmMain>(session);
  // The upgrade window is local to start-up and is handed to the services only by its address.
  TfrmUpdate upgrade_window;
  StartupServices services;
  // The lambda captures by reference, so it is usable only while this call runs.
  services.resolve_data_folder = [&] {
    return ResolveDataFolder(*environment.shell, *environment.registry, environment.arguments);
  };
  services.registry = environment.registry;
  services.capture_platform = environment.capture_platform;
  services.paste_platform = environment.paste_platform;
  services.shell = environment.shell;
  services.protection = environment.protection;
  services.upgrade_progress = &upgrade_window;
  services.help_file = ProgramFile(program_folder, "scrapwell.chm");
  services.make_web_view = environment.make_web_view;
  services.make_smtp_transport = environment.make_smtp_transport;
  if (splash) {
    // This is set only when a splash exists, so with no splash the report's progress list stays
    // empty.
    services.splash_progress = [&](int percent) {
      splash->SetProgress(percent);
      if (report) report->splash_progress.append(percent);
    };
  }
  // A failing step has been shown by now; the window opens with what was done.
  RunGuarded([&] { window->FormCreate(services); });
  return window;
}

}  // namespace scrapwell
