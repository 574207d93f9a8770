#pragma once

#include <gtest/gtest.h>

#include <QDir>

#include "app/error_guard.h"
#include "app/startup.h"
#include "clips/clip_session.h"
#include "mainwindow/frame/tfrm_main.h"
#include "platform/fake/fake_data_protection.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shell.h"
#include "store/clip_store.h"
#include "support/actions.h"
#include "support/temp_folder.h"

namespace scrapwell {

// Runs the real start-up against fake platform services and a fresh data
// folder; errors that would go to the error box are collected.
class StartupTest : public TempFolderTest {
 protected:
  void SetUp() override {
    QDir(folder()).mkpath("program");
    QDir(folder()).mkpath("appdata");
    shell_ = std::make_unique<FakeShell>(PathOf("program"), PathOf("appdata"));
    environment_.shell = shell_.get();
    environment_.registry = &registry_;
    environment_.protection = &protection_;
    SetErrorReporter([this](const QString& message) { errors_.append(message); });
  }
  void TearDown() override { SetErrorReporter(nullptr); }

  QString DatabasePath() const { return PathOf("appdata/Scrapwell/scrapwell.db3"); }

  // One run of the program: start-up, then "Exit".
  void RunOnce(const std::function<void(TfrmMain&)>& while_running = nullptr) {
    ClipSession session;
    std::unique_ptr<TfrmMain> window = StartMainWindow(environment_, session, &report_);
    if (while_running) while_running(*window);
    int closed = 0;
    QObject::connect(window.get(), &TfrmMain::Closed, [&] { ++closed; });
    ActionNamed(*window, "mnuExit")->trigger();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(window->store(), nullptr);  // the connections are closed
  }

  QString StoredSetting(const QString& name) const {
    return ClipStore(DatabasePath()).GetSetting(name);
  }

  std::unique_ptr<FakeShell> shell_;
  FakeRegistry registry_;
  FakeDataProtection protection_;
  StartupEnvironment environment_;
  StartupReport report_;
  // The session of a start made by a test itself.
  ClipSession session_;
  QStringList errors_;
};

}  // namespace scrapwell
