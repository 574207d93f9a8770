#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtDebug>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/error_guard.h"
#include "app/startup.h"
#include "app/termination_signals.h"
#include "capture/clipboard_capture.h"
#include "clips/clip_session.h"
#include "mail/smtp_module.h"
#include "mainwindow/commands/paste_commands.h"
#include "mainwindow/common/theme_icon.h"
#include "mainwindow/frame/tfrm_main.h"
#include "platform/no_dde_browser_address_source.h"
#include "platform/web_view_module.h"
#include "platform/x11/atspi_caret_locator.h"
#include "platform/x11/autostart_registry.h"
#include "platform/x11/canberra_sound.h"
#include "platform/x11/desktop_shell.h"
#include "platform/x11/ini_registry.h"
#include "platform/x11/local_socket_instance.h"
#include "platform/x11/sodium_data_protection.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_clipboard_monitor.h"
#include "platform/x11/x11_foreground_watcher.h"
#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_screen_grabber.h"
#include "platform/x11/x11_window_system.h"

using namespace scrapwell;

namespace {

constexpr char kUsage[] =
    "Usage: scrapwell [-LOCAL] [--help] [--version]\n"
    "\n"
    "Scrapwell keeps everything you copy and gives it back later.\n"
    "\n"
    "  -LOCAL     keep the clip database beside the program instead of in\n"
    "             the per-user data folder\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Starting Scrapwell while it runs brings the running window to the front.\n";

// Answers --help and --version before anything else starts, so they work
// without a display and never reach a running instance.
bool AnswerInformationalOption(int argc, char** argv, int* exit_code) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      *exit_code = 0;
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("scrapwell %s\n", SCRAPWELL_VERSION);
      *exit_code = 0;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int exit_code = 0;
  if (AnswerInformationalOption(argc, argv, &exit_code)) return exit_code;

  GuardedApplication app(argc, argv);
  QApplication::setApplicationName("Scrapwell");
  QApplication::setApplicationVersion(SCRAPWELL_VERSION);
  QApplication::setDesktopFileName("scrapwell");

  // A second start only asks the running instance to come to the front: it
  // opens no window, no database and no registry.
  LocalSocketInstance instance;
  if (!instance.Claim()) {
    instance.SendActivation();
    return 0;
  }

  // Connected before start-up can show any box: a termination request that
  // arrives while the program starts (an error box open, say) ends the
  // start-up, and the program closes properly once the window exists.
  TerminationSignals termination;
  TfrmMain* running_window = nullptr;
  bool terminate_when_started = false;
  // Nobody is there any more to answer what start-up still has to ask or
  // say: its boxes are closed (a question closed is a "No") as they come.
  QTimer close_start_up_boxes;
  close_start_up_boxes.setInterval(50);
  QObject::connect(&close_start_up_boxes, &QTimer::timeout, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  QObject::connect(&termination, &TerminationSignals::TerminationRequested, &app, [&] {
    if (running_window) {
      running_window->CloseUnattended();
      return;
    }
    terminate_when_started = true;
    SetErrorReporter([](const QString& message) { qWarning().noquote() << message; });
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
    close_start_up_boxes.start();
  });
  QApplication::setWindowIcon(ProgramIcon());
  DesktopShell shell;
  // The "Run" value that starts the program with the session is the desktop's
  // autostart entry; everything else lives in the registry file.
  AutostartRegistry registry(std::make_unique<IniRegistry>());
  std::unique_ptr<SodiumDataProtection> protection = SodiumDataProtection::ForCurrentUser();
  StartupEnvironment environment;
  environment.shell = &shell;
  environment.registry = &registry;
  environment.protection = protection.get();
  environment.arguments = QApplication::arguments().mid(1);
  // What clip capture runs on: the X desktop's clipboard and windows.
  X11ClipboardMonitor clipboard_monitor;
  X11Clipboard clipboard(&clipboard_monitor);
  X11WindowSystem window_system;
  NoDdeBrowserAddressSource browser_address;
  CanberraSound sound;
  CapturePlatform capture_platform;
  capture_platform.monitor = &clipboard_monitor;
  capture_platform.clipboard = &clipboard;
  capture_platform.windows = &window_system;
  capture_platform.browser_address = &browser_address;
  capture_platform.sound = &sound;
  // What follows the window in front is told of its changes, not polled.
  X11ForegroundWatcher foreground_watcher;
  capture_platform.foreground = &foreground_watcher;
  // The screen capture commands read the desktop from the root window.
  X11ScreenGrabber screen_grabber;
  capture_platform.screen_grabber = &screen_grabber;
  environment.capture_platform = &capture_platform;
  // What pasting runs on: system-wide hotkeys and synthesised keys share one
  // connection, so that freeing a grab, the keys and grabbing again reach the
  // X server in that order.
  X11HotkeyService hotkey_service;
  X11Keyboard keyboard(hotkey_service);
  // The picker opens at the caret of the program typed in, where that
  // program tells it over the accessibility bus.
  AtSpiCaretLocator caret_locator(
      [&window_system](WindowId window) { return window_system.ProcessId(window); });
  PastePlatform paste_platform;
  if (hotkey_service.connected()) {
    paste_platform.hotkeys = &hotkey_service;
    paste_platform.keyboard = &keyboard;
    paste_platform.windows = &window_system;
    paste_platform.clipboard = &clipboard;
    paste_platform.caret = &caret_locator;
  }
  environment.paste_platform = &paste_platform;

#ifdef SCRAPWELL_WEB_BROWSER
  // The "Web Browser" tab's view comes from a module that is loaded when the
  // tab is first used, not here: see WebViewModule. A module that was not
  // installed leaves the program without the tab.
  const QString web_module_path =
      WebViewModule::Locate(QCoreApplication::applicationDirPath(), SCRAPWELL_MODULE_DIR);
  WebViewModule web_module(web_module_path);
  if (!web_module_path.isEmpty()) {
    environment.make_web_view = [&web_module](QWidget* parent, const WebViewEvents& events,
                                              QString* error) {
      return web_module.Create(parent, events, error);
    };
  }
#endif

  // The SMTP conversation likewise comes from a module, loaded at the first
  // e-mail: see SmtpModule.
  SmtpModule smtp_module(
      SmtpModule::Locate(QCoreApplication::applicationDirPath(), SCRAPWELL_MODULE_DIR));
  environment.make_smtp_transport = [&smtp_module](QString* error) {
    return smtp_module.Create(error);
  };

  // The clip store, the settings and the payload buffers live as long as the
  // program; the window works on them.
  ClipSession session;
  std::unique_ptr<TfrmMain> window = StartMainWindow(environment, session);

  // The window's close sequence decides when the program ends (the close
  // button, "Exit", the session ending or a termination signal).
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(window.get(), &TfrmMain::Closed, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  QObject::connect(&instance, &SingleInstance::ActivationRequested, window.get(),
                   &TfrmMain::OnActivateMessage);
  running_window = window.get();
  close_start_up_boxes.stop();
  if (terminate_when_started) {
    window->CloseUnattended();
    return 0;
  }
  QObject::connect(&app, &QGuiApplication::commitDataRequest, window.get(),
                   &TfrmMain::CloseUnattended);

  window->ShowAtStart();
  return app.exec();
}
