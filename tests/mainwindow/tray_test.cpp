// The tray icon's menu and the rules that hide the main window to the tray
// and bring it back.
#include "mainwindow/commands/tray.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/common/screen_position.h"
#include "mainwindow/frame/main_menus.h"
#include "store/clip_records.h"
#include "store/schema.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// Category ids the test clips are filed under; only kTrash is made the session's trash category,
// in SetUp.
constexpr qint64 kInbox = 1;
constexpr qint64 kTrash = 2;

class TrayTest : public TempFolderTest {
 protected:
  void SetUp() override {
    session_.store = std::make_unique<ClipStore>(PathOf("scrapwell.db3"));
    CreateOrUpgradeSchema(*session_.store, nullptr);
    session_.categories.trash_cat_id = QString::number(kTrash);
    menu_ = BuildTrayPopup(window_, commands_);
    // The Tray's callbacks record each copied clip id in copied_, restore the window with
    // showNormal, and return tray_there_ when called, so a test can set it false after SetUp.
    tray_ = std::make_unique<Tray>(TrayServices{session_, state_, commands_, window_, *menu_,
                                                [this](qint64 clip_id) { copied_.append(clip_id); },
                                                [this] { window_.showNormal(); },
                                                [this] { return tray_there_; }});
    tray_->ShowIcon();
  }

  qint64 AddClip(qint64 category_id, const QString& name) {
    // Each clip gets the body "x"; clips added later count as the newer ones in the recent-clips
    // test.
    const ClipRecord record{category_id, name, 1, "", "", kClipTypeText, "", ""};
    return InsertClip(*session_.store, record, "x");
  }
  // The caption is read after aboutToShow, as the menu would be just before opening; the tests
  // expect it to say "Show" or "Hide" from the window's state at that moment.
  QString FirstCaption() {
    emit menu_->aboutToShow();
    return commands_[Command::ShowScrapwell1].text();
  }

  ClipSession session_;
  MainState state_;
  QMainWindow window_;
  // commands_ takes &window_, so window_ must be declared above it; members are built in
  // declaration order.
  CommandSet commands_{&window_};
  QMenu* menu_ = nullptr;
  std::unique_ptr<Tray> tray_;
  bool tray_there_ = true;
  QList<qint64> copied_;
};

TEST_F(TrayTest, HidesToTheTrayAndBackAndTheFirstItemSaysWhich) {
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  EXPECT_EQ(FirstCaption(), "Hide Scrapwell");

  commands_[Command::ShowScrapwell1].trigger();
  EXPECT_FALSE(window_.isVisible());
  EXPECT_TRUE(state_.hidden);
  EXPECT_EQ(FirstCaption(), "Show Scrapwell");
  // "Hide Scrapwell" on a hidden window changes nothing.
  commands_[Command::mnuHide].trigger();
  EXPECT_TRUE(state_.hidden);

  commands_[Command::ShowScrapwell1].trigger();
  EXPECT_TRUE(window_.isVisible());
  EXPECT_FALSE(state_.hidden);
  EXPECT_EQ(FirstCaption(), "Hide Scrapwell");

  // The window is hidden by hand and the state set to match, so the tray icon's Trigger activation
  // alone must bring it back.
  window_.hide();
  state_.hidden = true;
  emit tray_->TrayIcon1->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(window_.isVisible());
  EXPECT_FALSE(state_.hidden);
}

TEST_F(TrayTest, WithoutATrayTheWindowIsMinimisedNeverHidden) {
  // Set before the hide command, so the Tray finds no tray and must minimise instead.
  tray_there_ = false;
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  commands_[Command::mnuHide].trigger();
  // Lets the minimise request take effect before isMinimized is checked.
  QApplication::processEvents();
  EXPECT_TRUE(window_.isVisible());
  EXPECT_TRUE(window_.isMinimized());
  EXPECT_FALSE(state_.hidden);
}

TEST_F(TrayTest, CopyClipOffersTheNewestClipsTrashIncludedByTheirNamesCut) {
  // With NumClips at 3 only the three newest of the four clips are offered: "too old" drops out,
  // while the trashed clip stays. The 80-character name is cut to 70, and "R&D" has its ampersand
  // doubled so it shows as written.
  session_.settings.NumClips = 3;
  AddClip(kInbox, "too old");
  const qint64 older = AddClip(kInbox, "R&D notes");
  const qint64 trashed = AddClip(kTrash, "thrown away");
  const qint64 newest = AddClip(kInbox, QString(80, 'n'));

  tray_->ShowRecentClipsMenu(QPoint(10, 10));
  const QList<QAction*> items = tray_->popClips->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), QString(70, 'n'));
  EXPECT_EQ(items[1]->text(), "thrown away");
  EXPECT_EQ(items[2]->text(), "R&&D notes") << "shown as the name, no mnemonic";
  tray_->popClips->close();

  // Triggering the items in menu order copies newest, trashed, older.
  for (QAction* item : items) item->trigger();
  EXPECT_EQ(copied_, (QList<qint64>{newest, trashed, older}));
}

TEST_F(TrayTest, TheTraysSwitchesAreTheWindowsSwitches) {
  // The tray's "pop" action follows the window's "mnu" action: triggering it runs the window
  // action once, and its checked and enabled states mirror the window action's.
  QAction& window_item = commands_[Command::mnuFlashPaste];
  QAction& tray_item = commands_[Command::popFlashPaste];
  int runs = 0;
  QObject::connect(&window_item, &QAction::triggered, [&] { ++runs; });
  tray_item.trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(window_item.isChecked());
  EXPECT_TRUE(tray_item.isChecked());
  window_item.setChecked(false);
  EXPECT_FALSE(tray_item.isChecked());
  commands_[Command::mnuCapOn].setEnabled(false);
  EXPECT_FALSE(commands_[Command::popCapOn].isEnabled());
}

TEST(WindowPlacementTest, AWindowOnNoScreenIsMovedOntoOne) {
  const QList<QRect> screens = {QRect(0, 0, 1024, 740)};
  struct Case {
    const char* what;
    QRect window;
    QPoint expected;
  };
  // On a 1024x740 screen, a window left of the screen keeps its place. One at x 1600 is moved so
  // its right edge meets the screen's: 1024 - 640 = 384. One at y -400 is moved down to 0.
  const Case cases[] = {
      {"on the screen", {100, 100, 640, 480}, {100, 100}},
      {"partly off to the left, its title still there", {-300, 50, 640, 480}, {-300, 50}},
      {"on a screen unplugged since", {1600, 200, 640, 480}, {1024 - 640, 200}},
      {"above the screen", {100, -400, 640, 480}, {100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PositionOnAScreen(c.window, screens), c.expected);
  }
}

}  // namespace
}  // namespace scrapwell
