// The picker popup of the newest clips, FlashPaste's target window and where
// popups are placed, on the fake desktop.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "paste/clip_clipboard.h"
#include "paste/flash_paste_tracker.h"
#include "paste/paste_fixture.h"
#include "paste/paste_picker.h"
#include "paste/popup_placement.h"
#include "paste/tfrm_ctrlv.h"
#include "platform/fake/fake_caret_locator.h"

namespace scrapwell {
namespace {

const QStringList kCtrlV = {"down 17", "down 86", "up 86", "up 17"};
// The Trash category's id, which SetUp gives the session as its trash category.
constexpr qint64 kTrash = 2;
// Every work area the picker asks for is this screen.
const QRect kScreen(0, 0, 1024, 768);

class PastePickerTest : public PasteFixture {
 protected:
  void SetUp() override {
    PasteFixture::SetUp();
    session_.categories.trash_cat_id = QString::number(kTrash);
    store().SetSetting("PastePicker", "1");
    store().SetSetting("PPickerHK", "Ctrl+V");
    registry_.RegisterPastePicker(store());
    // Held by pointer so that each PickerServices built in a test refers to the same
    // PasteServices.
    paste_ = std::make_unique<PasteServices>(Services());
  }

  // The picker's services; `act` drives the popup once it is shown.
  PastePickerServices PickerServices(std::function<void(TfrmCTRLV&)> act) {
    // caret_ is passed by address, so a test can set or clear the caret before each run.
    PastePickerServices services{*paste_, &caret_};
    services.pointer_position = [this] { return pointer_; };
    services.work_area = [](QPoint) { return kScreen; };
    services.hide_main_window = [this] { ++main_window_hidden_; };
    services.paste_in_own_window = [this] { ++own_pastes_; };
    // Called with the shown popup; the test's actions are queued on a zero timer so they run
    // inside the popup's own event loop after it is on screen.
    services.on_popup = [this, act](TfrmCTRLV& popup) {
      popup_shown_ = true;
      popup_at_ = popup.pos();
      // With the popup as the timer's context, Qt drops the queued call if the popup is destroyed
      // first.
      QTimer::singleShot(0, &popup, [&popup, act] {
        if (act) act(popup);
        // Whatever the test did, the popup never stays open.
        if (popup.isVisible()) popup.reject();
      });
    };
    return services;
  }
  // Run returns only once the popup has closed, after which the picker must report itself closed.
  void Run(std::function<void(TfrmCTRLV&)> act) {
    PastePicker picker(PickerServices(std::move(act)));
    picker.Run();
    EXPECT_FALSE(picker.open());
  }

  // Each row keeps its clip id under Qt::UserRole, so rows are compared by id, not by text.
  QList<qint64> Rows(const TfrmCTRLV& popup) {
    QList<qint64> ids;
    for (int row = 0; row < popup.LstClips2->count(); ++row) {
      ids.append(popup.LstClips2->item(row)->data(Qt::UserRole).toLongLong());
    }
    return ids;
  }

  bool PickerHotkeyRegistered() {
    return hotkey_service_.RegisteredUnder(registry_.IdOf(GlobalHotkey::kPastePicker)).has_value();
  }

  std::unique_ptr<PasteServices> paste_;
  FakeCaretLocator caret_;
  // Far outside every window, so the pointer decides nothing about placement unless a test moves
  // it.
  QPoint pointer_{5000, 5000};
  int main_window_hidden_ = 0;
  int own_pastes_ = 0;
  bool popup_shown_ = false;
  QPoint popup_at_;
};

TEST_F(PastePickerTest, ListsTheNewestClipsOfTheWholeStoreAndTheTrashOnlyWhenAsked) {
  QList<qint64> ids;
  // Prepending leaves ids newest first, the order the picker lists them in.
  for (int n = 0; n < 25; ++n) ids.prepend(AddClip(QString("clip %1").arg(n)));
  // The newest of all sits in the Trash.
  const qint64 trashed = AddClip("thrown away");
  store().ExecSQL("UPDATE CLIPDATA SET CatID=? WHERE ROWID=?", {kTrash, trashed});

  QList<qint64> listed;
  Run([&](TfrmCTRLV& popup) { listed = Rows(popup); });
  // By default ten clips are listed, and the newer clip in the Trash is left out.
  EXPECT_EQ(listed, ids.mid(0, 10));

  session_.settings.ShowTrash = "1";
  // With the Trash shown and three clips asked for, the trashed clip comes first.
  session_.settings.NumClips = 3;
  Run([&](TfrmCTRLV& popup) { listed = Rows(popup); });
  EXPECT_EQ(listed, (QList<qint64>{trashed, ids[0], ids[1]}));
  EXPECT_TRUE(clipboard_.writes().isEmpty());
}

TEST_F(PastePickerTest, TheHighlightedClipIsPastedIntoTheWindowThatWasInFront) {
  AddClip("older");
  AddClip("newer");
  Run([&](TfrmCTRLV& popup) {
    EXPECT_FALSE(PickerHotkeyRegistered()) << "the list gets the hotkey's keys while open";
    QTest::keyClick(popup.LstClips2, Qt::Key_Down);
    // A copy stored while the popup is open moves every clip down a place;
    // the row chosen still stands for its own clip.
    AddClip("copied meanwhile");
    QTest::keyClick(popup.LstClips2, Qt::Key_Return);
  });
  ASSERT_EQ(clipboard_.writes().size(), 1);
  // Down moved the highlight from newer to older, and older is pasted even though another clip was
  // stored before Return.
  EXPECT_EQ(clipboard_.writes().front().unicode_text, "older");
  // The popup asks for the focus first, then the editor gets it back.
  ASSERT_EQ(windows_.activations().size(), 2);
  EXPECT_EQ(windows_.activations().back(), editor_);
  EXPECT_EQ(keyboard_.log(), QStringList{"release user modifiers"} + kCtrlV + QStringList{"sync"});
  // The main window is hidden once for the paste.
  EXPECT_EQ(main_window_hidden_, 1);
  EXPECT_TRUE(PickerHotkeyRegistered());
}

TEST_F(PastePickerTest, ItemPreviewShowsTheBeginningOfTheClipsText) {
  AddClip(QString("preview me ") + QString(600, 'x'));
  QString shown;
  Run([&](TfrmCTRLV& popup) {
    // Two menu actions: pasting is the default, the second shows the preview.
    ASSERT_EQ(popup.popPicker->actions().size(), 2);
    EXPECT_EQ(popup.popPicker->defaultAction()->text(), "Paste &Item");
    popup.popPicker->actions()[1]->trigger();
    shown = QToolTip::text();
  });
  // The preview holds the first 500 characters of the clip's text.
  EXPECT_EQ(shown, (QString("preview me ") + QString(600, 'x')).left(500));
  EXPECT_TRUE(clipboard_.writes().isEmpty());
}

TEST_F(PastePickerTest, CancelledOrEmptyOrInOurOwnWindowNothingIsPasted) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<void(TfrmCTRLV&)> act;
    bool popup;
    int own_pastes;
  };
  // Esc closes the popup with nothing pasted; with every clip in the Trash no popup opens; with
  // the main window in front no popup opens and one paste in the program's own window is asked for
  // instead.
  const QList<Case> cases = {
      {"Esc", [&] { AddClip("one"); },
       [](TfrmCTRLV& popup) { QTest::keyClick(popup.LstClips2, Qt::Key_Escape); }, true, 0},
      {"no clips outside the Trash",
       [&] { store().ExecSQL("UPDATE CLIPDATA SET CatID=?", {kTrash}); }, nullptr, false, 0},
      {"the main window in front", [&] { windows_.set_foreground(main_); }, nullptr, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The arrange steps build on each other, so the third case runs with every clip already in the
    // Trash.
    c.arrange();
    popup_shown_ = false;
    own_pastes_ = 0;
    Run(c.act);
    EXPECT_EQ(popup_shown_, c.popup);
    EXPECT_EQ(own_pastes_, c.own_pastes);
    EXPECT_TRUE(clipboard_.writes().isEmpty());
    EXPECT_TRUE(keyboard_.log().isEmpty()) << keyboard_.log().join(", ").toStdString();
    EXPECT_TRUE(PickerHotkeyRegistered());
  }
}

TEST_F(PastePickerTest, OpensBelowTheCaretElseAtThePointerInTheWindowElseAtTheWindow) {
  AddClip("one");
  const WindowId placed =
      windows_.Add({0, "placed", "", "", 0, false, true, false, false, QRect(100, 100, 400, 300)});
  windows_.set_foreground(placed);

  // A 1 by 16 caret at (300, 200): the popup opens at its bottom, y 200 + 16 = 216.
  caret_.caret = QRect(300, 200, 1, 16);
  Run(nullptr);
  EXPECT_EQ(popup_at_, QPoint(300, 216));  // the line below the caret
  // Only the foreground window is asked for its caret.
  EXPECT_EQ(caret_.asked, QList<WindowId>{placed});

  caret_.caret.reset();
  pointer_ = QPoint(150, 120);
  Run(nullptr);
  // The pointer lies inside the window's rectangle (100, 100, 400 by 300), so the popup opens at
  // the pointer.
  EXPECT_EQ(popup_at_, QPoint(150, 120));

  pointer_ = QPoint(900, 700);
  Run(nullptr);
  // (900, 700) lies outside that rectangle, so the popup falls back to the window's top-left
  // corner.
  EXPECT_EQ(popup_at_, QPoint(100, 100));
}

TEST_F(PastePickerTest, TheProgramEndingWhileThePopupIsOpenLeavesThePickerAlone) {
  AddClip("one");
  std::unique_ptr<PastePicker> picker;
  picker = std::make_unique<PastePicker>(PickerServices([&](TfrmCTRLV& popup) {
    QTest::keyClick(popup.LstClips2, Qt::Key_Down);
    // Destroying the picker from inside its own popup must leave nothing written and no keys sent.
    picker.reset();  // what the window's close does to it
  }));
  picker->Run();
  EXPECT_TRUE(clipboard_.writes().isEmpty());
  EXPECT_TRUE(keyboard_.log().isEmpty());
}

TEST(PopupPlacementTest, PopupsAreKeptInsideTheWorkArea) {
  const QSize popup(263, 119);
  const QRect work_area(0, 24, 1024, 720);  // panels above and below
  struct Case {
    const char* what;
    QPoint at;
    QPoint expected;
  };
  // Trace of the corner case: x becomes 1024 - 263 = 761 and y becomes 24 + 720 - 119 = 625, so
  // the popup ends on the area's right and bottom edges.
  const Case cases[] = {
      {"inside", {100, 100}, {100, 100}},
      {"bottom-right corner", {1020, 760}, {1024 - 263, 24 + 720 - 119}},
      {"above the top panel, left of the screen", {-40, 3}, {0, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KeptInside(c.at, popup, work_area), c.expected);
  }
  // Larger than the area: the top-left corner stays on it.
  EXPECT_EQ(KeptInside({500, 500}, QSize(2000, 2000), work_area), QPoint(0, 24));
  // A tray dialog ends at the pointer, clear of the bottom panel.
  EXPECT_EQ(TrayDialogPosition({1000, 767}, QSize(200, 300), work_area), QPoint(800, 444));
  // With no caret and an empty window rectangle the anchor is the origin, not the pointer at (5,
  // 5).
  EXPECT_EQ(PickerAnchor(std::nullopt, {5, 5}, QRect()), QPoint(0, 0));
}

class FlashPasteTrackerTest : public PasteFixture {
 protected:
  // The tracker reads the fake window system and asks the fixture for the main window on each
  // tick.
  FlashPasteTracker tracker_{windows_, [this] { return main_; }};
};

TEST_F(FlashPasteTrackerTest, TheTargetIsTheLastWindowOfAnotherProgram) {
  using R = FlashPasteTracker::TickResult;
  const WindowId dialog = windows_.Add({0, "Options", "", "", 0, /*own=*/true});
  const WindowId panel = windows_.Add({0, "panel", "", "", 0, false, true, false, true});
  // A 300-character title, longer than the status text keeps.
  const WindowId browser = windows_.Add({0, QString(300, 'b')});
  struct Step {
    WindowId front;
    bool on;
    R result;
    WindowId target_after;
  };
  // Windows of the program itself, the panel and no foreground window (0) leave the target as it
  // was; the main window in front is reported on its own, and a window becomes the target only
  // while tracking is on.
  const Step steps[] = {
      {editor_, false, R::kUnchanged, 0},  // off: nothing is tracked
      {editor_, true, R::kTargetChanged, editor_},
      {editor_, true, R::kUnchanged, editor_},
      {main_, true, R::kMainWindowInFront, editor_},
      {dialog, true, R::kUnchanged, editor_},
      {panel, true, R::kUnchanged, editor_},
      {0, true, R::kUnchanged, editor_},
      {browser, false, R::kUnchanged, editor_},  // kept while off
      {browser, true, R::kTargetChanged, browser},
  };
  for (const Step& step : steps) {
    windows_.set_foreground(step.front);
    EXPECT_EQ(tracker_.Tick(step.on), step.result) << step.front;
    EXPECT_EQ(tracker_.target(), step.target_after) << step.front;
  }
  // The status holds only the first 255 characters of the target's title.
  EXPECT_EQ(tracker_.StatusText(), "FlashPaste : " + QString(255, 'b'));
  EXPECT_EQ(tracker_.LiveTarget(), browser);
  windows_.Remove(browser);
  EXPECT_EQ(tracker_.LiveTarget(), 0u) << "a closed window is never pasted into";
}

TEST_F(FlashPasteTrackerTest, AClipPutOnTheClipboardGoesToALiveTargetOnly) {
  session_.settings.flash_paste = true;
  const qint64 clip = AddClip("flash");
  PasteServices services = Services();
  // The services ask the tracker for its live target, so a removed window gives 0.
  services.flash_paste_target = [this] { return tracker_.LiveTarget(); };
  windows_.set_foreground(editor_);
  tracker_.Tick(true);
  windows_.set_foreground(main_);

  ASSERT_TRUE(PutClipOnClipboard(services, clip).put());
  // Only the editor is activated: it was the other program's window in front when the tracker last
  // ticked.
  EXPECT_EQ(windows_.activations(), QList<WindowId>{editor_});
  EXPECT_TRUE(keyboard_.log().contains("down 86"));

  keyboard_.ClearLog();
  // Once the editor is closed the live target is 0, so the clip is still put but no activation or
  // key follows.
  windows_.Remove(editor_);
  windows_.set_foreground(main_);
  ASSERT_TRUE(PutClipOnClipboard(services, clip).put());
  EXPECT_EQ(windows_.activations().size(), 1);
  EXPECT_TRUE(keyboard_.log().isEmpty()) << keyboard_.log().join(", ").toStdString();
}

}  // namespace
}  // namespace scrapwell
