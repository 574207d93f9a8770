/*
 * Tests the paste path on the fake desktop. PutClipOnClipboard writes each clip type to the
 * clipboard and marks the write as the program's own. HotkeyDispatcher turns hotkey presses into a
 * put followed by a paste or typed keys, HotkeyRegistry registers clip and settings hotkeys, and a
 * paste can go to a window found by its title. Every test builds its services from PasteFixture
 * and reads results back from the fake clipboard's writes, the fake keyboard's log of virtual key
 * codes (17 Ctrl, 86 V), the window activations and the collected status texts.
 */
#include <gtest/gtest.h>

#include "paste/clip_clipboard.h"
#include "paste/hotkey_dispatcher.h"
#include "paste/key_strings.h"
#include "paste/paste_fixture.h"
#include "paste/window_paste.h"
#include "richtext/text_payload.h"
#include "support/image_file.h"

namespace scrapwell {
namespace {

// The keys a Ctrl+V paste sends: Ctrl held down around one V press.
const QStringList kCtrlV = {"down 17", "down 86", "up 86", "up 17"};

class PutClipTest : public PasteFixture {};

TEST_F(PutClipTest, EachTypeGoesOnTheClipboardInItsForm) {
  // Stored as RTF; the clipboard's plain text form turns each line feed into CR LF, as the first
  // write's check shows.
  const qint64 text = AddClip("first line\nsecond line");
  const qint64 files = AddClip("/tmp/a.txt\n/tmp/b.txt", kClipTypeDropFiles);
  const QByteArray bmp = SolidImageFile(4, 3, "BMP");
  // A 4 by 3 picture encoded as a BMP file, which the bitmap clip must hand to the clipboard byte
  // for byte.
  const qint64 picture = AddClipWithPayload(bmp, kClipTypeBitmap);
  // An older plain payload: rich-text programs still get the text.
  const qint64 plain = AddClipWithPayload(EncodeTextPayload("plain\r\ntext"), kClipTypeRtf);

  ASSERT_TRUE(PutClipOnClipboard(Services(), text).put());
  ASSERT_TRUE(PutClipOnClipboard(Services(), files).put());
  ASSERT_TRUE(PutClipOnClipboard(Services(), picture).put());
  // Kept because its text field carries the plain text that was put.
  const PutClipResult last = PutClipOnClipboard(Services(), plain);
  ASSERT_TRUE(last.put());
  ASSERT_EQ(clipboard_.writes().size(), 4);

  const ClipboardContent& written_text = clipboard_.writes()[0];
  EXPECT_EQ(written_text.unicode_text, "first line\r\nsecond line");
  EXPECT_EQ(written_text.rich_text, store().LoadClipPayload(text));
  EXPECT_EQ(clipboard_.writes()[1].file_drop_list, QStringList({"/tmp/a.txt", "/tmp/b.txt"}));
  // A file list clip offers the file names but no unicode text form.
  EXPECT_FALSE(clipboard_.writes()[1].unicode_text);
  EXPECT_EQ(clipboard_.writes()[2].bitmap, bmp);
  // The plain payload is rebuilt as RTF for the clipboard, so the rich text begins with the RTF
  // header rather than the stored bytes.
  EXPECT_TRUE(clipboard_.writes()[3].rich_text->startsWith("{\\rtf1"));
  EXPECT_EQ(last.text, "plain\r\ntext");
  // The change is the program's own, and the next capture of the same text
  // is a duplicate.
  EXPECT_TRUE(state_.self_write);
  // Holds the text of the last put, here the plain clip's CR LF text.
  EXPECT_EQ(state_.last_captured_text, "plain\r\ntext");
}

TEST_F(PutClipTest, NothingIsPutForAMissingClipAnUnknownTypeOrARefusedWrite) {
  const qint64 odd = AddClip("text", "Sound");
  const qint64 text = AddClip("text");
  // 999 is a row id that none of the clips added here has.
  EXPECT_EQ(PutClipOnClipboard(Services(), 999).outcome, PutClipResult::Outcome::kNoSuchClip);
  // "Sound" is not a type that is put on the clipboard, so nothing is written and self_write stays
  // false.
  EXPECT_EQ(PutClipOnClipboard(Services(), odd).outcome, PutClipResult::Outcome::kNotPutType);
  EXPECT_FALSE(state_.self_write);
  // From here the fake clipboard refuses every write, so none is recorded.
  clipboard_.set_write_fails(true);
  EXPECT_EQ(PutClipOnClipboard(Services(), text).outcome, PutClipResult::Outcome::kWriteFailed);
  // Left set, the flag would make the user's next copy go uncaptured.
  EXPECT_FALSE(state_.self_write);
  EXPECT_TRUE(clipboard_.writes().isEmpty());
}

TEST_F(PutClipTest, FlashPastePastesIntoItsTargetOnlyOnceItIsInFront) {
  const qint64 text = AddClip("flash");
  const WindowId target = windows_.Add({0, "Target - Editor"});
  // Visible but refuses activation, so it can never be brought to the front for the paste.
  const WindowId stubborn = windows_.Add({0, "Stubborn", "", "", 0, false, true, true});
  session_.settings.flash_paste = true;
  // Each window is tried as the flash target in turn: the editor takes the paste, the stubborn
  // window cannot be activated, and the program's own main window gets no V.
  for (const auto& [window, pasted] : {std::pair{target, true}, std::pair{stubborn, false},
                                       std::pair{main_, false}}) {
    SCOPED_TRACE(windows_.WindowText(window).toStdString());
    keyboard_.ClearLog();
    flash_target_ = window;
    ASSERT_TRUE(PutClipOnClipboard(Services(), text).put());
    EXPECT_EQ(keyboard_.log().contains("down 86"), pasted) << keyboard_.log().join(", ").toStdString();
  }
  // Only target and stubborn were asked to come to the front; the main window was not even tried.
  EXPECT_EQ(windows_.activations(), QList<WindowId>({target, stubborn}));
}

// Registers the picker hotkey as Ctrl+V so the tests can check that it is let go while the program
// itself sends Ctrl+V.
class HotkeyDispatchTest : public PasteFixture {
 protected:
  void SetUp() override {
    PasteFixture::SetUp();
    store().SetSetting("PastePicker", "1");
    store().SetSetting("PPickerHK", "Ctrl+V");
    registry_.RegisterPastePicker(store());
    picker_id_ = registry_.IdOf(GlobalHotkey::kPastePicker);
    ASSERT_TRUE(hotkey_service_.RegisteredUnder(picker_id_));
  }
  // A default ClipCycling is enough where a test presses no next or previous hotkey.
  void StartDispatcher(ClipCycling cycling = {}) {
    dispatcher_ = std::make_unique<HotkeyDispatcher>(Services(), hotkey_service_, cycling);
  }
  std::unique_ptr<HotkeyDispatcher> dispatcher_;
  int picker_id_ = -1;
};

TEST_F(HotkeyDispatchTest, EachActionPutsTheClipAndPastesOrTypesItIntoTheWindowInFront) {
  // The stored value "1C" registers as Ctrl+Alt+C, as the presses below show, and the action
  // numbers 0, 1 and 2 give copy only, paste and type.
  const qint64 copy = AddClip("copied", kClipTypeText, "1C", 0);
  const qint64 paste = AddClip("pasted", kClipTypeText, "1P", 1);
  const qint64 type = AddClip("Typed!", kClipTypeText, "1T", 2);
  ASSERT_TRUE(registry_.RegisterClipHotkeys(store()).isEmpty());
  StartDispatcher();
  // The picker's hotkey (Ctrl+V) is free while Ctrl+V is sent, or the
  // program would catch its own keys.
  QList<bool> picker_held_at_v;
  // on_log runs for each keyboard log line, so the picker's registration is sampled at the moment
  // V goes down.
  keyboard_.on_log = [&](const QString& line) {
    if (line == "down 86") picker_held_at_v.append(bool(hotkey_service_.RegisteredUnder(picker_id_)));
  };

  struct Case {
    qint64 clip;
    char key;
    QString text;
    QStringList keys;
  };
  // Copy sends no keys; paste and type first release the user's held modifiers and end with a
  // sync, and typed text puts Shift around T and '!' as in the key string tests.
  const Case cases[] = {
      {copy, 'C', "copied", {}},
      {paste, 'P', "pasted", QStringList{"release user modifiers"} + kCtrlV + QStringList{"sync"}},
      {type, 'T', "Typed!",
       {"release user modifiers", "down 16", "down 84", "up 84", "up 16", "down 89", "up 89",
        "down 80", "up 80", "down 69", "up 69", "down 68", "up 68", "down 16", "down 49",
        "up 49", "up 16", "sync"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    keyboard_.ClearLog();
    // Reset so each press has to set the flag again.
    state_.self_write = false;
    const int writes = clipboard_.writes().size();
    // The fake service fires the clip's registered hotkey at once, so every effect is visible when
    // Press returns.
    hotkey_service_.Press(kModControl | kModAlt, c.key);
    ASSERT_EQ(clipboard_.writes().size(), writes + 1);
    EXPECT_EQ(clipboard_.writes().last().unicode_text, c.text);
    EXPECT_TRUE(state_.self_write);
    EXPECT_EQ(keyboard_.log(), c.keys);
    EXPECT_TRUE(keyboard_.KeysDown().isEmpty());
  }
  // Only the paste case sends V, and the picker hotkey was unregistered at that moment.
  EXPECT_EQ(picker_held_at_v, QList<bool>({false}));
  // Registered again once the paste is over.
  EXPECT_TRUE(hotkey_service_.RegisteredUnder(picker_id_));
  EXPECT_TRUE(statuses_.isEmpty()) << statuses_.join("; ").toStdString();
}

TEST_F(HotkeyDispatchTest, NothingIsPastedForAGoneClipARefusedWriteOrAWindowThatStaysBehind) {
  const qint64 gone = AddClip("gone", kClipTypeText, "1G", 1);
  AddClip("refused", kClipTypeText, "1R", 2);
  AddClip("behind", kClipTypeText, "1B", 1);
  ASSERT_TRUE(registry_.RegisterClipHotkeys(store()).isEmpty());
  StartDispatcher();
  // Deleted after the hotkeys were registered, so the hotkey still fires but finding the clip
  // fails.
  store().ExecSQL("DELETE FROM CLIPDATA WHERE ROWID=?", {gone});
  hotkey_service_.Press(kModControl | kModAlt, 'G');
  clipboard_.set_write_fails(true);
  hotkey_service_.Press(kModControl | kModAlt, 'R');
  clipboard_.set_write_fails(false);
  // Neither the gone clip nor the refused write leads to any key being sent.
  EXPECT_TRUE(keyboard_.log().isEmpty()) << keyboard_.log().join(", ").toStdString();
  EXPECT_FALSE(state_.self_write);

  // Put in front but refuses activation, so the paste never gets as far as sending V.
  const WindowId behind = windows_.Add({0, "Behind", "", "", 0, false, true, true});
  windows_.set_foreground(behind);
  hotkey_service_.Press(kModControl | kModAlt, 'B');
  EXPECT_FALSE(keyboard_.log().contains("down 86"));
  // One status for each of the three failed presses.
  ASSERT_EQ(statuses_.size(), 3);
}

TEST_F(HotkeyDispatchTest, APressDuringAPasteIsDroppedNotMixedIn) {
  AddClip("one", kClipTypeText, "1A", 1);
  AddClip("two", kClipTypeText, "1B", 2);
  ASSERT_TRUE(registry_.RegisterClipHotkeys(store()).isEmpty());
  StartDispatcher();
  // While the first paste is sending Ctrl, a second hotkey press arrives; it is dropped, so only
  // one clip is written and only one Ctrl+V is sent.
  keyboard_.on_log = [&](const QString& line) {
    if (line == "down 17") hotkey_service_.Press(kModControl | kModAlt, 'B');
  };
  hotkey_service_.Press(kModControl | kModAlt, 'A');
  EXPECT_EQ(keyboard_.log(), QStringList{"release user modifiers"} + kCtrlV + QStringList{"sync"});
  EXPECT_EQ(clipboard_.writes().size(), 1);
}

TEST_F(HotkeyDispatchTest, NextAndPreviousWalkTheListWithoutGoingRound) {
  // Rows 0, 1 and 2 of the list hold the newest, middle and oldest clip.
  const QList<qint64> clips = {AddClip("newest"), AddClip("middle"), AddClip("oldest")};
  store().SetSetting("PasteNext", "1");
  store().SetSetting("PasteNextHK", "Alt+Down");
  store().SetSetting("PastePrev", "1");
  store().SetSetting("PastePrevHK", "Alt+Up");
  registry_.RegisterNextPreviousAndOpen(store());
  int selected = 0;
  // The ClipCycling callbacks: the current row, the row count, the clip id of a row, and a move
  // between rows, which the test checks starts at the current row.
  StartDispatcher({[&] { return selected; }, [&] { return int(clips.size()); },
                   [&](int row) { return clips[row]; },
                   [&](int from, int to) {
                     EXPECT_EQ(from, selected);
                     selected = to;
                   }});
  // Virtual key codes of the Down and Up arrows.
  const int down = 40, up = 38;
  struct Step {
    int key;
    QString put;  // empty: nothing put
    int selected_after;
  };
  // Trace: at row 0 Down puts newest and moves to 1, then middle and moves to 2; at row 2 Down
  // puts nothing. Up from 2 puts oldest and moves to 1, then middle and moves to 0; at row 0 Up
  // puts newest and stays.
  const Step steps[] = {{down, "newest", 1}, {down, "middle", 2}, {down, "", 2},
                        {up, "oldest", 1},   {up, "middle", 0},   {up, "newest", 0}};
  for (const Step& step : steps) {
    const int writes = clipboard_.writes().size();
    hotkey_service_.Press(kModAlt, step.key);
    if (step.put.isEmpty()) {
      EXPECT_EQ(clipboard_.writes().size(), writes);
    } else {
      ASSERT_EQ(clipboard_.writes().size(), writes + 1);
      EXPECT_EQ(clipboard_.writes().last().unicode_text, step.put);
    }
    EXPECT_EQ(selected, step.selected_after);
  }
}

class HotkeyRegistryTest : public PasteFixture {};

TEST_F(HotkeyRegistryTest, ClipHotkeysAreRegisteredByTheirStoredValue) {
  // The first character is the modifier code and the rest the key: "1K" gives Ctrl+Alt+K, "F7"
  // plain key 118, "55" Ctrl+5, the lone "x" Ctrl+Alt+X, and "9Z" an unknown modifier code.
  const qint64 k = AddClip("k", kClipTypeText, "1K", 1);
  AddClip("f7", kClipTypeText, "F7", 0);
  AddClip("ctrl 5", kClipTypeText, "55", 2);
  AddClip("lone", kClipTypeText, "x", 0);
  AddClip("odd", kClipTypeText, "9Z", 0);
  // Another program holds Shift+Alt+J, so that registration fails and its name comes back in the
  // returned list.
  hotkey_service_.HoldElsewhere(kModShift | kModAlt, 'J');
  AddClip("taken", kClipTypeText, "2J", 0);

  EXPECT_EQ(registry_.RegisterClipHotkeys(store()), QStringList({"SHIFT-ALT-J"}));
  const QList<ClipHotkeyEntry>& entries = registry_.clip_hotkeys();
  // Six entries though only four are registered: the unknown and the refused hotkeys stay in the
  // table.
  ASSERT_EQ(entries.size(), 6);
  EXPECT_EQ(entries[0].clip_id, k);
  EXPECT_EQ(entries[0].action, ClipHotkeyAction::kPaste);
  using Combination = FakeHotkeyService::Combination;
  EXPECT_EQ(hotkey_service_.RegisteredUnder(entries[0].id),
            (Combination{kModControl | kModAlt, 'K'}));
  EXPECT_EQ(hotkey_service_.RegisteredUnder(entries[1].id), (Combination{0, 118}));
  EXPECT_EQ(hotkey_service_.RegisteredUnder(entries[2].id), (Combination{kModControl, '5'}));
  EXPECT_EQ(hotkey_service_.RegisteredUnder(entries[3].id),
            (Combination{kModControl | kModAlt, 'X'}));
  // An unknown modifier code stays in the table, registered under nothing.
  EXPECT_FALSE(hotkey_service_.RegisteredUnder(entries[4].id));
  EXPECT_EQ(hotkey_service_.registered_count(), 4);

  // A rebuild frees what the last one held.
  store().ExecSQL("UPDATE CLIPDATA SET HotkeyChars='' WHERE ROWID<>?", {k});
  EXPECT_TRUE(registry_.RegisterClipHotkeys(store()).isEmpty());
  EXPECT_EQ(registry_.clip_hotkeys().size(), 1);
  EXPECT_EQ(hotkey_service_.registered_count(), 1);
}

TEST_F(HotkeyRegistryTest, OnlyTheFirst255ClipHotkeysAreRegistered) {
  // 260 rows in one statement; values no form describes register nothing,
  // so the fake never refuses one.
  store().ExecSQL(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<259) "
      "INSERT INTO CLIPDATA (CatID, Name, Type, HotkeyChars, HotkeyAction) "
      "SELECT 1, 'clip', 'Text', '7' || i, 0 FROM n");
  registry_.RegisterClipHotkeys(store());
  // The table stops at kMaxClipHotkeys even though all 260 rows carry a hotkey value.
  EXPECT_EQ(registry_.clip_hotkeys().size(), HotkeyRegistry::kMaxClipHotkeys);
}

TEST_F(HotkeyRegistryTest, TheSettingsHotkeysFollowTheirSwitchesAndShortcuts) {
  store().SetSetting("PastePicker", "1");
  // Written in capitals, it still registers as Control and V.
  store().SetSetting("PPickerHK", "CTRL+V");
  store().SetSetting("PasteNext", "1");
  store().SetSetting("PasteNextHK", "Alt+Down");
  // Switched off, so its shortcut is not registered at all.
  store().SetSetting("PastePrev", "0");
  store().SetSetting("PastePrevHK", "Alt+Up");
  store().SetSetting("OpenSW", "1");
  // F12 registers as virtual key 123, as Down registers as 40.
  store().SetSetting("OpenSWHK", "Shift+Ctrl+Alt+F12");
  registry_.RegisterPastePicker(store());
  registry_.RegisterNextPreviousAndOpen(store());
  using Combination = FakeHotkeyService::Combination;
  EXPECT_EQ(hotkey_service_.RegisteredUnder(registry_.IdOf(GlobalHotkey::kPastePicker)),
            (Combination{kModControl, 'V'}));
  EXPECT_EQ(hotkey_service_.RegisteredUnder(registry_.IdOf(GlobalHotkey::kNextClip)),
            (Combination{kModAlt, 40}));
  EXPECT_FALSE(hotkey_service_.RegisteredUnder(registry_.IdOf(GlobalHotkey::kPreviousClip)));
  EXPECT_EQ(hotkey_service_.RegisteredUnder(registry_.IdOf(GlobalHotkey::kOpenWindow)),
            (Combination{kModShift | kModControl | kModAlt, 123}));
  // Afterwards the fake service holds nothing.
  registry_.UnregisterGlobalHotkeys();
  EXPECT_EQ(hotkey_service_.registered_count(), 0);
}

class WindowPasteTest : public PasteFixture {};

TEST_F(WindowPasteTest, OnlyAVisibleWindowWithExactlyThatTitleIsFound) {
  // Skipped although its title matches exactly, because it is not visible.
  const WindowId hidden = windows_.Add({0, "Report - Editor", "", "", 0, false, /*visible=*/false});
  windows_.Add({0, "report - editor"});
  windows_.Add({0, "Report - Editor 2"});
  const WindowId frame = windows_.Add({0, "Frame"});
  // Found: the match is exact and case-sensitive, and a child window counts.
  const WindowId child = windows_.Add({0, "Report - Editor", "", "", frame});
  EXPECT_NE(hidden, child);
  EXPECT_EQ(HandleFromTitle(windows_, "Report - Editor"), child);
  // 0 means no window; a title prefix or an empty title finds none.
  EXPECT_EQ(HandleFromTitle(windows_, "Report"), 0u);
  EXPECT_EQ(HandleFromTitle(windows_, ""), 0u);
}

TEST_F(WindowPasteTest, PastesIntoTheTitledWindowAndGivesTheFrontBack) {
  const WindowId report = windows_.Add({0, "Report - Editor"});
  // The report window is activated for the paste, then the editor that was in front is activated
  // again.
  PasteIntoWindow(Services(), "Report - Editor");
  EXPECT_EQ(windows_.activations(), QList<WindowId>({report, editor_}));
  EXPECT_EQ(keyboard_.log(), QStringList{"release user modifiers"} + kCtrlV + QStringList{"sync"});

  keyboard_.ClearLog();
  // A window that refuses activation gets no keys, and one status names it.
  windows_.Add({0, "Locked - Editor", "", "", 0, false, true, /*refuses_activation=*/true});
  PasteIntoWindow(Services(), "Locked - Editor");
  EXPECT_TRUE(keyboard_.log().isEmpty());
  ASSERT_EQ(statuses_.size(), 1);
  EXPECT_TRUE(statuses_[0].contains("Locked - Editor"));
  // A title no window has adds no status at all, unlike the refused activation.
  PasteIntoWindow(Services(), "Nobody");
  EXPECT_EQ(statuses_.size(), 1);
}

}  // namespace
}  // namespace scrapwell
