#pragma once

#include <QString>
#include <memory>

#include "capture/clipboard_capture.h"
#include "clips/clip_session.h"
#include "mainwindow/frame/tfrm_main.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clipboard_monitor.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_window_system.h"
#include "platform/web_view.h"

namespace scrapwell {

// A main window that captures through a fake desktop: a copy put on
// `clipboard` reaches it as one made by another program. Set up the fakes
// (the listener, the window in front, more of `platform`) before Start.
struct CapturingMainWindow {
  // Creates the window on the store in `folder` and runs its start-up; its
  // web views come from `make_web_view` (none when empty).
  void Start(const QString& folder, const WebViewFactory& make_web_view = {}) {
    platform.monitor = &monitor;
    platform.clipboard = &clipboard;
    platform.windows = &windows;
    platform.sound = &sound;
    shell = std::make_unique<FakeShell>(folder, folder);
    StartupServices services;
    services.resolve_data_folder = [folder] { return folder; };
    services.registry = &registry;
    services.shell = shell.get();
    services.capture_platform = &platform;
    services.make_web_view = make_web_view;
    window.set_message_box([](const QString&) {});
    window.FormCreate(services);
    window.FormShow();
  }

  FakeClipboardMonitor monitor;
  FakeClipboard clipboard{&monitor};
  FakeWindowSystem windows;
  FakeSound sound;
  FakeRegistry registry;
  std::unique_ptr<FakeShell> shell;
  CapturePlatform platform;
  ClipSession session;
  // Last: it goes before the services it uses.
  TfrmMain window{session};
};

}  // namespace scrapwell
