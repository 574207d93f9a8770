/*
 * Drives the real StartMainWindow through the StartupTest fixture, which uses a fake shell, a fake
 * registry and fake data protection. The tests check where the store is made, whether the splash
 * shows and its progress steps, which errors reach the error box, and how the window reacts to
 * activation, help and about. RunOnce starts the program and then triggers Exit, so the only
 * things that pass between runs are the SETTINGS table in the database and the fake registry.
 * Tests that call StartMainWindow themselves use session_ and report_ and never exit.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>

#include "app/error_guard.h"
#include "app/registry_keys.h"
#include "app/splash_window.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list_view.h"
#include "platform/fake/fake_data_protection.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shell.h"
#include "startup_fixture.h"
#include "store/clip_store.h"
#include "store/settings.h"
#include "support/actions.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

TEST_F(StartupTest, FirstStartCreatesTheStoreInTheDataFolderBehindTheSplash) {
  std::unique_ptr<TfrmMain> window = StartMainWindow(environment_, session_, &report_);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
  // The data folder is the fake shell's appdata folder plus "Scrapwell", which is where
  // DatabasePath points.
  EXPECT_EQ(window->session().data_folder, PathOf("appdata/Scrapwell"));
  EXPECT_TRUE(QFile::exists(DatabasePath()));
  EXPECT_TRUE(report_.splash_shown);
  // A first start records its splash steps in this exact order: 10, then 90, then 100.
  EXPECT_EQ(report_.splash_progress, QList<int>({10, 90, 100}));
  EXPECT_TRUE(window->state().first_activation);
  EXPECT_TRUE(window->capture_state().capture_on);
  EXPECT_EQ(window->StatusPanelText(1), "FlashPaste Off");
  EXPECT_FALSE(ActionNamed(*window, "ReconnecttoClipboardChain1")->isVisible());
  // Nothing else can enable it yet, so Empty Trash stays disabled.
  EXPECT_FALSE(ActionNamed(*window, "EmptyTrash1")->isEnabled());
  EXPECT_FALSE(ActionNamed(*window, "tbEmptyTrash")->isEnabled());
}

TEST_F(StartupTest, OnlyAnUpperCaseNTurnsTheSplashOff) {
  // Only the exact value "N" hides the splash; a lower-case "n" and "Y" both show it.
  for (const auto& [value, shown] : {std::pair{"N", false}, {"n", true}, {"Y", true}}) {
    SCOPED_TRACE(value);
    registry_.WriteString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kSplashScreenValue,
                          value);
    // report_ is reset so that each run's splash record starts empty.
    report_ = {};
    RunOnce();
    EXPECT_EQ(report_.splash_shown, shown);
    // A hidden splash records no progress steps, and a shown one records some.
    EXPECT_EQ(report_.splash_progress.isEmpty(), !shown);
  }
}

TEST_F(StartupTest, SplashShowsItsPictureOrSaysItIsMissing) {
  // The picture comes from the data directory that is compiled in, and it sizes the splash to 404
  // x 212.
  TfrmSplash with_picture(QString(SCRAPWELL_DATA_DIR) + "/splash40.jpg");
  EXPECT_TRUE(with_picture.has_picture());
  EXPECT_EQ(with_picture.size(), QSize(404, 212));
  // A missing file and bytes that are not a JPEG must give the same error text.
  WriteFile(PathOf("broken.jpg"), "not a jpeg at all");
  for (const QString& path : {PathOf("missing.jpg"), PathOf("broken.jpg")}) {
    TfrmSplash without(path);
    EXPECT_FALSE(without.has_picture());
    EXPECT_EQ(without.picture_text(), "Error loading splash image");
  }
}

TEST_F(StartupTest, ThreeStartsCountThreeAndEachExitRemovesTheUndoCopy) {
  for (int run = 1; run <= 3; ++run) {
    RunOnce([&](TfrmMain& window) {
      // The undo copy is written while the program runs, so only Exit can have removed it.
      WriteFile(PathOf("appdata/Scrapwell/bak.tmp"), "undo copy");
      // start_count is already raised while the program runs, so run n reads n.
      EXPECT_EQ(window.settings().start_count, run);
    });
    EXPECT_FALSE(QFile::exists(PathOf("appdata/Scrapwell/bak.tmp")));
  }
  EXPECT_EQ(StoredSetting(kStartCountSetting), "3");
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(StartupTest, NonNumericSettingReachesTheErrorBoxAndTheWindowStillOpens) {
  QDir(folder()).mkpath("appdata/Scrapwell");
  {
    ClipStore store(DatabasePath());
    // The settings table is made by hand, so "many" is read as NumClips during start-up and cannot
    // be read as an integer.
    store.ExecSQL("CREATE TABLE SETTINGS (NAME TEXT,VALUE TEXT);");
    store.SetSetting("NumClips", "many");
  }
  std::unique_ptr<TfrmMain> window = StartMainWindow(environment_, session_, &report_);
  ASSERT_NE(window, nullptr);
  // The exact message arrives through the reporter that SetUp installs.
  EXPECT_EQ(errors_, QStringList({"'many' is not a valid integer value"}));
  // The steps after the failing one did not run.
  EXPECT_FALSE(window->state().first_activation);
  EXPECT_EQ(report_.splash_progress, QList<int>());
}

TEST_F(StartupTest, LayoutIsSavedAtExitAndRestoredAtTheNextStart) {
  // The first run shows the window, sizes it and its splitters, and calls processEvents so the
  // sizes apply before Exit saves them.
  RunOnce([](TfrmMain& window) {
    window.show();
    window.resize(900, 600);
    window.Splitter1->setSizes({180, 700});
    window.HSplit->setSizes({230, 300});
    window.lstDetails->header()->resizeSection(3, 144);
    QCoreApplication::processEvents();
  });
  EXPECT_EQ(StoredSetting("Width"), "900");
  EXPECT_EQ(StoredSetting("Height"), "600");
  EXPECT_EQ(StoredSetting("VSplit"), "180");
  EXPECT_EQ(StoredSetting("HSplit"), "230");
  EXPECT_EQ(StoredSetting("Col3"), "144");
  // Column 0 was never touched, yet Exit still saves its width of 200.
  EXPECT_EQ(StoredSetting("Col0"), "200");

  // The second run reads back what the first run stored, and checks it only after show and
  // processEvents.
  RunOnce([](TfrmMain& window) {
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(900, 600));
    EXPECT_EQ(window.Splitter1->sizes().value(0), 180);
    EXPECT_EQ(window.HSplit->sizes().value(0), 230);
    EXPECT_EQ(window.lstDetails->header()->sectionSize(3), 144);
  });
}

TEST_F(StartupTest, FirstStartUsesTheDefaultLayout) {
  // With no database yet, the window is 640 x 480, the splitter starts at 105 and column 5 at 200.
  RunOnce([](TfrmMain& window) {
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.Splitter1->sizes().value(0), 105);
    EXPECT_EQ(window.HSplit->sizes().value(0), 187);  // the viewer starts at 190
    EXPECT_EQ(window.lstDetails->header()->sectionSize(5), 200);
  });
}

TEST_F(StartupTest, ClearPasswordOfAnEarlierVersionIsProtectedAtExit) {
  QDir(folder()).mkpath("appdata/Scrapwell");
  // This is a store as an earlier version left it, with the mail password in clear text.
  ClipStore(DatabasePath())
      .ExecSQL(
          "CREATE TABLE SETTINGS (NAME TEXT,VALUE TEXT);"
          "INSERT INTO SETTINGS VALUES ('smtppass', 'hunter2');");
  // The running window sees the plain password.
  RunOnce([](TfrmMain& window) { EXPECT_EQ(window.settings().smtppass, "hunter2"); });
  const QString stored = StoredSetting(kSmtpPassSetting);
  // After Exit the stored value holds no clear text, and the fake protection's Unprotect gives the
  // password back.
  EXPECT_FALSE(stored.contains("hunter2"));
  EXPECT_EQ(protection_.Unprotect(stored), QString("hunter2"));
}

TEST_F(StartupTest, ActivationMessageBringsTheWindowBackUntilItCloses) {
  std::unique_ptr<TfrmMain> window = StartMainWindow(environment_, session_, &report_);
  // The window is both marked hidden and minimized, so the activation has to undo both.
  window->state().hidden = true;
  window->showMinimized();
  window->OnActivateMessage();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isMinimized());
  EXPECT_FALSE(window->state().hidden);

  window->close();
  window->hide();
  // Once the window has been closed, an activation no longer shows it.
  window->OnActivateMessage();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(StartupTest, HelpContentsOpensTheProgramsHelpFileThroughTheDesktop) {
  WriteFile(PathOf("program/scrapwell.chm"), "help");
  RunOnce([&](TfrmMain& window) {
    QList<QUrl> opened;
    // The opener is replaced and reports success, so no desktop program opens and each URL is
    // recorded.
    window.set_url_opener([&](const QUrl& url) {
      opened << url;
      return true;
    });
    ActionNamed(window, "HelpContents1")->trigger();
    ActionNamed(window, "tbHelp")->trigger();
    // The menu item and the toolbar button must each open the same local file once.
    EXPECT_EQ(opened, QList<QUrl>(2, QUrl::fromLocalFile(PathOf("program/scrapwell.chm"))));
  });
}

TEST_F(StartupTest, AboutBoxTellsVersionStartsAndCopies) {
  RunOnce();
  RunOnce([](TfrmMain& window) {
    // The first RunOnce made this the second start, and the copy counter is set directly.
    window.capture_state().copy_counter = 4;
    const QString text = window.AboutText();
    EXPECT_TRUE(text.contains("Starts: 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Copies made in this run: 4")) << text.toStdString();
  });
}

}  // namespace
}  // namespace scrapwell
