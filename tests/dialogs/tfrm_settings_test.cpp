// The Options dialog: what it shows, what its controls stand for, the boxes
// its tick boxes enable, and how OK and Cancel end it.
#include "dialogs/tfrm_settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/tfrm_settings_controls.h"
#include "support/options_choices.h"

namespace scrapwell {
namespace {

// Choices away from the defaults wherever a control can show it.
OptionsChoices Representative() {
  // Starts from the shared away-from-default set and then overrides only the fields these tests
  // read directly, so each value checked below is set here or in Opposite().
  OptionsChoices c = ChoicesAwayFromDefaults();
  c.WinStart = false;  // neighbours differ, so swapped controls show
  // Font names that no system has, so the font boxes must show the given text as it is rather than
  // fall back to an installed font; OpensShowingTheChoicesItWasGiven checks "No Such Font One" in
  // both sets.
  c.CommentFont = "No Such Font One";
  c.DefFont = "No Such Font Two";
  c.ClipListFont = "No Such Font Three";
  c.CatFont = "No Such Font Four";
  c.URLColor = 0x123456;  // not a named colour
  c.ExpandOnStart = false;
  c.ImageScale = 1;
  c.OpenSWHK = "Shift+Ctrl+F5";
  c.PasteNextHK = "Alt+Down";
  c.PastePrev = true;
  c.PastePrevHK = "Alt+PgUp";
  // With a browser available, gbURLLaunch is enabled; Opposite() turns it off, and the opening
  // test compares the group's enabled state with this flag.
  c.browser_available = true;
  // A purge code that opens with cbTrashPurge unticked and its days box empty, as the purge table
  // shows for "N00000".
  c.trash_purge = "N00000";
  c.data_folder = "/home/me/.local/share/Scrapwell";
  // A fixed data folder opens with btnDataFolder disabled, which
  // BrowseAndOptionsButtonsOpenTheirDialogs checks at its end.
  c.data_folder_fixed = true;
  return c;
}

// The other side of every tick box and choice of Representative().
OptionsChoices Opposite() {
  // Copies Representative() first, so any field not flipped below (fonts, numbers, hotkey texts)
  // is the same in both sets; that is why edNumClips shows "25" for either one.
  OptionsChoices c = Representative();
  c.PastePicker = c.ShowTrash = c.PlayWav = c.StartMin = false;
  c.WinStart = c.CloseButton = c.ExpandOnStart = true;
  c.Backup = c.IgnoreHDROPS = c.AutoExpand = false;
  c.livespelling = c.links_enabled = c.splash_screen = true;
  c.OpenSW = c.PastePrev = c.IgnoreText = c.IgnoreImage = false;
  c.PasteNext = true;
  c.DblClick = 1;
  c.ImageScale = 2;
  c.URLLaunch = 0;
  // Without a browser the URL launch group opens disabled.
  c.browser_available = false;
  c.alt_ie = false;
  // Unticked with an empty path, the same pair Choices() gives after cbAltIE is unticked in
  // ControlChangesShowInChoices.
  c.AltIE.clear();
  c.URLColor = 255;  // "Red"
  c.default_purge = "N00000";
  c.trash_purge = "D00014";
  // Leaves btnDataFolder enabled, which the browse test needs in order to pick a folder.
  c.data_folder_fixed = false;
  return c;
}

// Runs `ask` (which shows a TfrmSettings modally) and lets `act` answer the
// dialog once it is up.
std::optional<OptionsChoices> Answer(const std::function<void(TfrmSettings&)>& act,
                                     const std::function<std::optional<OptionsChoices>()>& ask) {
  // A zero-delay single shot runs only once an event loop spins, which here is the modal loop that
  // ask() starts, so `act` finds the dialog already shown; `act` must close it or ask() does not
  // return.
  QTimer::singleShot(0, [act] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<TfrmSettings*>(widget); dialog && dialog->isVisible()) {
        act(*dialog);
        return;
      }
    }
    ADD_FAILURE() << "no dialog open";
  });
  // Blocks until the dialog is closed and returns what the dialog gave: the choices after OK,
  // nothing otherwise.
  return ask();
}

// The focus is in `box` (or in the editor inside it).
bool FocusIn(const QWidget& dialog, const QWidget* box) {
  const QWidget* focused = dialog.focusWidget();
  // A composite control such as a combo or hotkey box may pass the focus to an inner editor, so a
  // focused descendant also counts; `box` must not be null.
  return focused && (focused == box || box->isAncestorOf(focused));
}

// Each Open replaces dialog_, which destroys the previous dialog, so a reference from an earlier
// Open must not be used after the next one.
class SettingsDialogTest : public testing::Test {
 protected:
  // Every service records into a fixture member, so a test can check which services the dialog
  // called, in what order and with what; picked_wav_ and picked_folder_ are what the fake pickers
  // return.
  TfrmSettings& Open(const OptionsChoices& current) {
    SettingsDialogServices services;
    services.show_message = [this](const QString& text) { messages_.append(text); };
    services.pick_wav_file = [this] { return picked_wav_; };
    services.play_sound = [this](const QString& path) { played_.append(path); };
    services.pick_folder = [this](const QString& start) {
      folder_starts_.append(start);
      return picked_folder_;
    };
    services.delete_web_history = [this] { deleted_.append("web"); };
    services.delete_email_history = [this] { deleted_.append("email"); };
    services.spelling_options = [this](QWidget* owner) { spelling_owners_.append(owner); };
    return Open(current, services);
  }
  TfrmSettings& Open(const OptionsChoices& current, const SettingsDialogServices& services) {
    // Created without a parent, so it is a top-level window of its own.
    dialog_ = std::make_unique<TfrmSettings>(nullptr, current, services);
    dialog_->show();
    return *dialog_;
  }

  std::unique_ptr<TfrmSettings> dialog_;
  QStringList messages_;
  QString picked_wav_;
  QStringList played_;
  QString picked_folder_;
  QStringList folder_starts_;
  QStringList deleted_;
  QList<QWidget*> spelling_owners_;
};

// The pages are reached from the keyboard wherever the focus is, also on
// the buttons below the pages.
TEST_F(SettingsDialogTest, CtrlTabAndCtrlPageKeysStepThroughThePages) {
  TfrmSettings& dialog = Open(Representative());
  dialog.activateWindow();
  // Key events go to QApplication::focusWidget(), which is null unless the dialog's window is
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // Starting on a button below the pages shows that the page keys work outside the tab widget too.
  dialog.btnOK->setFocus();
  const int pages = dialog.tcPages->count();
  // At least three pages are needed so that 0, 1 and 2 are different pages and wrapping back from
  // 0 lands on a page not visited yet.
  ASSERT_GT(pages, 2);
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Sent as the keyboard sends it (Shift+Tab comes as Backtab), text-less.
    for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
      QTest::sendKeyEvent(action, QApplication::focusWidget(), key, QString(), modifiers);
    }
    return dialog.tcPages->currentIndex();
  };
  // The dialog opens on the first page, so one Ctrl+Tab goes to index 1.
  EXPECT_EQ(press(Qt::Key_Tab, Qt::ControlModifier), 1);
  dialog.edNumClips->setFocus();  // a box on the first page
  EXPECT_EQ(press(Qt::Key_PageDown, Qt::ControlModifier), 2);
  EXPECT_EQ(press(Qt::Key_PageUp, Qt::ControlModifier), 1);
  EXPECT_EQ(press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), 0);
  // From index 0, Ctrl+PgUp wraps to the last page: with five pages, index 4.
  EXPECT_EQ(press(Qt::Key_PageUp, Qt::ControlModifier), pages - 1);  // round the end
}

TEST_F(SettingsDialogTest, OpensShowingTheChoicesItWasGiven) {
  // Both sets must read back unchanged through Choices(), so every tick box is checked on each of
  // its sides.
  for (const OptionsChoices& current : {Representative(), Opposite()}) {
    TfrmSettings& dialog = Open(current);
    EXPECT_EQ(dialog.Choices(), current);
    EXPECT_EQ(dialog.edNumClips->text(), "25");
    EXPECT_EQ(dialog.cboCommentFont->currentText(), "No Such Font One");
    EXPECT_EQ(dialog.edSmtpPass->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.edDelicious->isHidden());
    EXPECT_EQ(dialog.gbURLLaunch->isEnabled(), current.browser_available);
  }
  TfrmSettings& dialog = Open(Representative());
  EXPECT_EQ(dialog.windowTitle(), "Options");
  QStringList pages;
  for (int i = 0; i < dialog.tcPages->count(); ++i) pages.append(dialog.tcPages->tabText(i));
  EXPECT_EQ(pages, (QStringList{"General", "Appearance", "Hotkeys", "Internet", "Advanced"}));
  EXPECT_TRUE(dialog.btnOK->isDefault());
  // 0x123456 matches no entry of the colour list, so the box shows "Custom".
  EXPECT_EQ(dialog.cboURLColor->currentText(), "Custom");
  // The stored text "Shift+Ctrl+F5" is turned into the key combination the hotkey box holds.
  EXPECT_EQ(dialog.edOpenSWHK->keySequence(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F5));
  // Object names match the member names; TickBoxesEnableTheBoxesThatBelongToThem uses objectName()
  // to label its failures.
  EXPECT_EQ(dialog.findChild<QLineEdit*>("edTrashPurgeDays"), dialog.edTrashPurgeDays);
}

TEST_F(SettingsDialogTest, ControlChangesShowInChoices) {
  // Each case changes one control of a fresh dialog; `expected` edits a copy of Representative()
  // into what Choices() must then give and receives the dialog for results that depend on the
  // system, such as the font list.
  const struct {
    const char* what;
    std::function<void(TfrmSettings&)> change;
    // What Choices() changes to from Representative().
    std::function<void(OptionsChoices&, const TfrmSettings&)> expected;
  } cases[] = {
      {"clips typed",
       [](TfrmSettings& d) {
         // Emptying the box first makes the typed digits replace "25" rather than add to it.
         d.edNumClips->SetText("");
         QTest::keyClicks(d.edNumClips, "30");
       },
       [](OptionsChoices& c, const TfrmSettings&) { c.NumClips = "30"; }},
      {"copy on double click", [](TfrmSettings& d) { d.rbDblClickProperties->click(); },
       [](OptionsChoices& c, const TfrmSettings&) { c.DblClick = 1; }},
      {"stretch images", [](TfrmSettings& d) { d.rbImageStretch->click(); },
       [](OptionsChoices& c, const TfrmSettings&) { c.ImageScale = 2; }},
      {"links shown", [](TfrmSettings& d) { d.cbLinksEnabled->click(); },
       [](OptionsChoices& c, const TfrmSettings&) { c.links_enabled = true; }},
      {"named colour",
       [](TfrmSettings& d) { d.cboURLColor->setCurrentIndex(d.cboURLColor->findText("Lime")); },
       [](OptionsChoices& c, const TfrmSettings&) { c.URLColor = 0x00FF00; }},
      {"legacy browser unticked", [](TfrmSettings& d) { d.cbAltIE->click(); },
       [](OptionsChoices& c, const TfrmSettings&) {
         // Unticking the box also clears the stored path, not just the tick.
         c.alt_ie = false;
         c.AltIE.clear();
       }},
      {"password typed", [](TfrmSettings& d) { QTest::keyClicks(d.edSmtpPass, "X"); },
       [](OptionsChoices& c, const TfrmSettings&) { c.smtppass = "s3cretX"; }},
      {"hotkey pressed",
       [](TfrmSettings& d) {
         // The combination pressed replaces the stored hotkey, stored with Ctrl before Alt.
         QTest::keyClick(d.edOpenSWHK, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
       },
       [](OptionsChoices& c, const TfrmSettings&) { c.OpenSWHK = "Ctrl+Alt+K"; }},
      {"hotkey cleared", [](TfrmSettings& d) { d.edPasteNextHK->clear(); },
       [](OptionsChoices& c, const TfrmSettings&) { c.PasteNextHK.clear(); }},
      {"font chosen",
       [](TfrmSettings& d) { d.cboCatFont->setCurrentIndex(d.cboCatFont->count() - 1); },
       [](OptionsChoices& c, const TfrmSettings& d) {
         // Guards that the last font differs from the unknown font shown at opening, so the case
         // really changes CatFont.
         EXPECT_NE(d.cboCatFont->currentText(), "No Such Font Four");
         c.CatFont = d.cboCatFont->currentText();
       }},
  };
  // A new dialog per case keeps the changes of earlier cases out of the comparison.
  for (const auto& c : cases) {
    TfrmSettings& dialog = Open(Representative());
    c.change(dialog);
    OptionsChoices expected = Representative();
    c.expected(expected, dialog);
    EXPECT_EQ(dialog.Choices(), expected) << c.what;
  }
}

TEST_F(SettingsDialogTest, TickBoxesEnableTheBoxesThatBelongToThem) {
  // One pass with every tick box unticked (built from Opposite()) and one with every box ticked
  // (from Representative()).
  for (const bool start_ticked : {false, true}) {
    OptionsChoices current = start_ticked ? Representative() : Opposite();
    // The two sets disagree on which purge box is ticked (Opposite() has "N00000" default and
    // "D00014" trash), so both codes are set alike for each pass.
    current.default_purge = current.trash_purge = start_ticked ? "D00005" : "N00000";
    // Opposite() has PasteNext ticked, and the sets also differ on PastePicker, so both are forced
    // to match the pass.
    current.PastePicker = current.PasteNext = start_ticked;
    TfrmSettings& d = Open(current);
    const std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> owned = {
        {d.cbPlayWav, {d.edWavFile, d.btnWavFile}}, {d.cbIgnoreText, {d.edTextSize}},
        {d.cbIgnoreImage, {d.edImageSize}},         {d.cbDefaultPurge, {d.edDefaultPurgeDays}},
        {d.cbTrashPurge, {d.edTrashPurgeDays}},     {d.cbAltIE, {d.edAltIE}},
        {d.cbPastePicker, {d.edPPickerHK}},         {d.cbOpenSW, {d.edOpenSWHK}},
        {d.cbPasteNext, {d.edPasteNextHK}},         {d.cbPastePrev, {d.edPastePrevHK}},
    };
    for (const auto& [tick, boxes] : owned) {
      const std::string what =
          tick->objectName().toStdString() + (start_ticked ? " ticked" : " unticked");
      // A wrong starting tick would make the enablement checks below meaningless, so the pass
      // stops there.
      ASSERT_EQ(tick->isChecked(), start_ticked) << what;
      for (QWidget* box : boxes) EXPECT_EQ(box->isEnabled(), start_ticked) << what;
      // A click flips the tick, and the owned boxes must follow in either direction.
      tick->click();
      for (QWidget* box : boxes) EXPECT_EQ(box->isEnabled(), !start_ticked) << what << ", clicked";
    }
    // Boxes of their own stay enabled either way.
    EXPECT_TRUE(d.edNumBaks->isEnabled());
    EXPECT_TRUE(d.edNumClips->isEnabled());
  }
}

TEST_F(SettingsDialogTest, PastePickerHotkeyIsFilledWhenFirstTickedAndClearedWhenUnticked) {
  OptionsChoices off = Representative();
  off.PastePicker = false;
  off.PPickerHK.clear();
  // ShowTrash starts unticked so that clicking it below ticks it.
  off.ShowTrash = false;
  TfrmSettings& dialog = Open(off);
  // Ticked for the first time with no hotkey stored, it fills in "Ctrl+V".
  dialog.cbPastePicker->click();
  EXPECT_EQ(dialog.Choices().PPickerHK, "Ctrl+V");
  dialog.cbShowTrash->click();
  // Unticking clears the hotkey and also unticks ShowTrash, which was ticked just before.
  dialog.cbPastePicker->click();
  EXPECT_EQ(dialog.Choices().PPickerHK, "");
  EXPECT_FALSE(dialog.cbShowTrash->isChecked());
  // For a dialog that opened unticked, every new tick fills the default again.
  dialog.cbPastePicker->click();
  EXPECT_EQ(dialog.Choices().PPickerHK, "Ctrl+V");

  // Ticked at opening: its own key is kept, and ticking again after
  // unticking does not put a default in its place.
  TfrmSettings& on = Open(Representative());
  // A box that opened ticked keeps its own stored key rather than the default.
  EXPECT_EQ(on.Choices().PPickerHK, "Ctrl+Alt+V");
  on.cbPastePicker->click();
  EXPECT_EQ(on.Choices().PPickerHK, "");
  // Unticking the paste picker unticks ShowTrash here too.
  EXPECT_FALSE(on.Choices().ShowTrash);
  on.cbPastePicker->click();
  EXPECT_EQ(on.Choices().PPickerHK, "");
}

TEST_F(SettingsDialogTest, PurgeBoxesShowTheOptionAndGiveBackWhatTheyStandFor) {
  const auto untouched = [](TfrmSettings&) {};
  const auto type_days = [](const char* days) {
    return [days](TfrmSettings& d) {
      // Selecting all and pressing Backspace empties the box through the keyboard, the way a user
      // clears it, before the days are typed.
      d.edTrashPurgeDays->selectAll();
      QTest::keyClick(d.edTrashPurgeDays, Qt::Key_Backspace);
      QTest::keyClicks(d.edTrashPurgeDays, days);
    };
  };
  const auto click_tick = [](TfrmSettings& d) { d.cbTrashPurge->click(); };
  // Each case opens with trash_purge set to `stored`, applies `change`, and checks the tick, the
  // days text and the code Choices() gives. For example, "L00100" shows ticked with "100" and is
  // given back as is while untouched, but once days are typed it becomes a "D" code.
  const struct {
    const char* stored;
    const char* what;
    std::function<void(TfrmSettings&)> change;
    bool ticked;
    const char* days;
    const char* chosen;
  } cases[] = {
      {"D00014", "untouched", untouched, true, "14", "D00014"},
      {"N00000", "untouched", untouched, false, "", "N00000"},
      {"L00100", "untouched", untouched, true, "100", "L00100"},
      {"X00030", "untouched", untouched, false, "", "N00000"},
      {"L00100", "days typed", type_days("20"), true, "20", "D00020"},
      {"L00100", "unticked", click_tick, false, "100", "N00000"},
      {"D00014", "unticked", click_tick, false, "14", "N00000"},
      {"D00014", "days with zeros", type_days("000030"), true, "000030", "D00030"},
      {"D00014", "six digits", type_days("123456"), true, "123456", "D123456"},
      {"D00014", "days emptied", type_days(""), true, "", "D00000"},
  };
  for (const auto& c : cases) {
    OptionsChoices current = Representative();
    current.trash_purge = c.stored;
    TfrmSettings& dialog = Open(current);
    c.change(dialog);
    const std::string what = std::string(c.stored) + " " + c.what;
    EXPECT_EQ(dialog.cbTrashPurge->isChecked(), c.ticked) << what;
    EXPECT_EQ(dialog.edTrashPurgeDays->text(), c.days) << what;
    EXPECT_EQ(dialog.Choices().trash_purge, c.chosen) << what;
    // Changes to the trash box never touch default_purge, which keeps Representative()'s value.
    EXPECT_EQ(dialog.Choices().default_purge, "D00030") << what;
  }
}

TEST_F(SettingsDialogTest, OkWithABadNumberSaysWhyAndFocusesItsBox) {
  const struct {
    const char* what;
    std::function<void(TfrmSettings&)> change;
    const char* message;
    std::function<QWidget*(TfrmSettings&)> focused;
    const char* page;
  } cases[] = {
      {"no backups", [](TfrmSettings& d) { d.edNumBaks->SetText("0"); },
       "Enter a number of backups from 1 to 999.",
       [](TfrmSettings& d) -> QWidget* { return d.edNumBaks; }, "General"},
      {"clips past an int", [](TfrmSettings& d) { d.edNumClips->SetText("99999999999"); },
       "Enter a number of clips from 1 to 255.",
       [](TfrmSettings& d) -> QWidget* { return d.edNumClips; }, "General"},
      {"huge font", [](TfrmSettings& d) { d.edSizeCatFont->setText("300"); },
       "Enter a font size from 1 to 200.",
       [](TfrmSettings& d) -> QWidget* { return d.edSizeCatFont; }, "Appearance"},
      {"purge without days", [](TfrmSettings& d) { d.edDefaultPurgeDays->clear(); },
       "Enter a number of days from 1 to 99999.",
       [](TfrmSettings& d) -> QWidget* { return d.edDefaultPurgeDays; }, "Advanced"},
      {"disabled box: its tick box",
       [](TfrmSettings& d) {
         // The bad value is put in first, and the click then unticks cbIgnoreText and disables the
         // box; OK still checks the disabled box and moves the focus to its tick box instead, as a
         // disabled box cannot take it.
         d.edTextSize->setText("99999999999");
         d.cbIgnoreText->click();
       },
       "Enter a text size limit from 0 to 2147483647 bytes.",
       [](TfrmSettings& d) -> QWidget* { return d.cbIgnoreText; }, "Advanced"},
  };
  for (const auto& c : cases) {
    TfrmSettings& dialog = Open(Representative());
    // Page 2 (Hotkeys) holds none of the bad boxes, so a switch to the right page shows in the
    // check below.
    dialog.tcPages->setCurrentIndex(2);
    c.change(dialog);
    // Cleared after the change, so only what OK reports is counted.
    messages_.clear();
    dialog.btnOK->click();
    // Exactly one message, the one for the first bad box found.
    EXPECT_EQ(messages_, QStringList{c.message}) << c.what;
    EXPECT_TRUE(dialog.isVisible()) << c.what;
    EXPECT_EQ(dialog.tcPages->tabText(dialog.tcPages->currentIndex()), c.page) << c.what;
    EXPECT_TRUE(FocusIn(dialog, c.focused(dialog))) << c.what;
  }
}

TEST_F(SettingsDialogTest, AskGivesTheChoicesAfterOkOnly) {
  const auto ask = [this](const std::function<void(TfrmSettings&)>& act) {
    return Answer(act, [this] {
      SettingsDialogServices services;
      services.show_message = [this](const QString& text) { messages_.append(text); };
      OptionsChoices current = Representative();
      current.default_purge = "L00100";
      // Only show_message is given, so the buttons that need other services start disabled.
      return TfrmSettings::Ask(nullptr, current, services);
    });
  };
  // An untouched keep-newest option survives OK.
  const std::optional<OptionsChoices> chosen = ask([](TfrmSettings& d) {
    d.cbStartMin->click();
    d.btnOK->click();
  });
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->default_purge, "L00100");
  // Clicking cbStartMin unticked it, so StartMin must be ticked in Representative().
  EXPECT_FALSE(chosen->StartMin);

  // A change is made before Cancel, so the empty result shows it is dropped.
  EXPECT_EQ(ask([](TfrmSettings& d) {
              d.cbStartMin->click();
              d.btnCancel->click();
            }),
            std::nullopt);
  EXPECT_EQ(ask([](TfrmSettings& d) { QTest::keyClick(d.edNumClips, Qt::Key_Escape); }),
            std::nullopt);
  EXPECT_EQ(ask([](TfrmSettings& d) { d.close(); }), std::nullopt);
  // No path showed a message, so OK found every value of these choices in range.
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(SettingsDialogTest, BrowseAndOptionsButtonsOpenTheirDialogs) {
  OptionsChoices current = Opposite();  // the data folder may move
  // PlayWav ticked keeps btnWavFile enabled; a disabled button ignores the click.
  current.PlayWav = true;
  TfrmSettings& dialog = Open(current);

  picked_wav_ = "/sounds/ding.wav";
  dialog.btnWavFile->click();
  EXPECT_EQ(dialog.Choices().WavFile, "/sounds/ding.wav");
  // The picked file is played once as it is chosen.
  EXPECT_EQ(played_, QStringList{"/sounds/ding.wav"});
  picked_wav_.clear();  // cancelled
  dialog.btnWavFile->click();
  EXPECT_EQ(dialog.Choices().WavFile, "/sounds/ding.wav");
  // A cancelled pick keeps the earlier file and plays nothing.
  EXPECT_EQ(played_.size(), 1);

  EXPECT_TRUE(dialog.btnDataFolder->isEnabled());
  picked_folder_ = "/data/clips";
  dialog.btnDataFolder->click();
  // The folder picker opens at the current data folder.
  EXPECT_EQ(folder_starts_, QStringList{current.data_folder});
  EXPECT_EQ(dialog.Choices().data_folder, "/data/clips");
  picked_folder_.clear();
  dialog.btnDataFolder->click();
  EXPECT_EQ(dialog.Choices().data_folder, "/data/clips");
  // Read-only, so the folder changes only through the picker.
  EXPECT_TRUE(dialog.edDataFolder->isReadOnly());

  // The spelling options open over the Options dialog.
  dialog.btnSpellingOptions->click();
  // The dialog passes itself as the owner of the spelling options.
  EXPECT_EQ(spelling_owners_, QList<QWidget*>{&dialog});

  TfrmSettings& fixed = Open(Representative());
  EXPECT_FALSE(fixed.btnDataFolder->isEnabled());
}

TEST_F(SettingsDialogTest, HistoryIsDeletedAtOnceEvenWhenCancelled) {
  TfrmSettings& dialog = Open(Representative());
  dialog.btnDeleteWebHistory->click();
  dialog.btnDeleteEmailHistory->click();
  dialog.btnCancel->click();
  // Each deletion happens on its button's click, in that order, and Cancel does not undo it.
  EXPECT_EQ(deleted_, (QStringList{"web", "email"}));
  EXPECT_EQ(messages_, (QStringList{"Web history deleted.", "Email history deleted."}));

  // Without the services there is nothing to press.
  TfrmSettings& bare = Open(Representative(), {});
  // With empty services each button whose service is missing is disabled.
  EXPECT_FALSE(bare.btnDeleteWebHistory->isEnabled());
  EXPECT_FALSE(bare.btnDeleteEmailHistory->isEnabled());
  EXPECT_FALSE(bare.btnSpellingOptions->isEnabled());
}

TEST_F(SettingsDialogTest, NumberBoxesTakeDigitsOnlyAndArrowsStayInRange) {
  TfrmSettings& dialog = Open(Representative());
  dialog.edNumClips->SetText("");
  QTest::keyClicks(dialog.edNumClips, "1a-2 +");
  // Letters, signs and spaces are dropped as they are typed, leaving only the digits: "1a-2 +"
  // becomes "12".
  EXPECT_EQ(dialog.edNumClips->text(), "12");
  dialog.edTextSize->clear();
  QTest::keyClicks(dialog.edTextSize, "4k9");
  dialog.edTextSize->insert("5b");
  // Programmatic text that holds a non-digit is refused whole: "5b" adds nothing, not even the 5.
  EXPECT_EQ(dialog.edTextSize->text(), "49");

  // Each row sets the text of one box, steps it by `steps` and checks the result. Stepping from
  // empty gives the lowest step value; for edNumClips, 49 up by 3 stops at 50, and 255 down by 1
  // also gives 50, so the arrows keep a narrower range than OK accepts.
  const struct {
    NumberBox* TfrmSettings::*box;
    const char* shown;
    int steps;
    const char* after;
  } steps[] = {
      {&TfrmSettings::edNumClips, "", 1, "5"},      {&TfrmSettings::edNumClips, "49", 3, "50"},
      {&TfrmSettings::edNumClips, "255", -1, "50"}, {&TfrmSettings::edNumClips, "5", -1, "5"},
      {&TfrmSettings::edNumBaks, "", 1, "1"},       {&TfrmSettings::edNumBaks, "998", 5, "999"},
  };
  for (const auto& s : steps) {
    NumberBox* box = dialog.*s.box;
    box->SetText(s.shown);
    box->stepBy(s.steps);
    EXPECT_EQ(box->text(), s.after) << s.shown << " " << s.steps;
  }
}

TEST(SettingsHotkeyTextTest, KeysAndStoredTextsConvertBothWays) {
  // Each stored text must give a non-empty key and turn back into exactly the same text, modifiers
  // in the order Shift, Ctrl, Alt.
  for (const char* text : {"Ctrl+Alt+V", "Shift+F12", "Alt+Down", "PgDn", "Del", "BkSp", "Enter",
                           "Esc", "Space", "Shift+Ctrl+Alt+0", "Ctrl+Tab", "Home"}) {
    const QKeyCombination key = KeyOfShortcutText(text);
    EXPECT_NE(key, QKeyCombination()) << text;
    EXPECT_EQ(ShortcutTextOfKey(key), text) << text;
  }
  // A modifier with no key after it gives an empty combination.
  EXPECT_EQ(KeyOfShortcutText("Ctrl+"), QKeyCombination());
  EXPECT_EQ(ShortcutTextOfKey(Qt::CTRL | Qt::Key_Semicolon), "");
  // Keys that have no stored text, such as Ctrl+; or any Meta combination, give an empty string.
  EXPECT_EQ(ShortcutTextOfKey(Qt::META | Qt::Key_K), "");
  // The keypad's keys are the same keys to a global hotkey.
  EXPECT_EQ(ShortcutTextOfKey(Qt::KeypadModifier | Qt::Key_5), "5");
}

TEST(SettingsHotkeyEditTest, HoldsOneCombinationTheSettingsCanStore) {
  HotkeyEdit edit;
  edit.show();
  // The box records the pressed combination and shows it in stored form.
  QTest::keyClick(&edit, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(edit.ShortcutText(), "Ctrl+Alt+K");
  // The next key starts a new combination rather than adding a second.
  QTest::keyClick(&edit, Qt::Key_F5);
  EXPECT_EQ(edit.ShortcutText(), "F5");
  EXPECT_EQ(edit.keySequence().count(), 1);
  QTest::keyClick(&edit, Qt::Key_K, Qt::MetaModifier);
  // A Meta combination cannot be stored, so the box is left empty.
  EXPECT_EQ(edit.ShortcutText(), "");
  EXPECT_TRUE(edit.keySequence().isEmpty());
  // The text is read without regard to case and shown in stored form.
  edit.SetShortcutText("alt+up");
  EXPECT_EQ(edit.ShortcutText(), "Alt+Up");
  edit.SetShortcutText("Ctrl+Nothing");
  // An unknown key name leaves the box empty.
  EXPECT_TRUE(edit.keySequence().isEmpty());
}

}  // namespace
}  // namespace scrapwell
