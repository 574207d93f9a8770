// "&Options ..." on a started window and a real store: what OK stores and
// re-applies, that Cancel stores nothing, and moving the data folder.
#include "mainwindow/commands/options_commands.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "clip_list_fixture.h"
#include "clips/search_index_sync.h"
#include "mainwindow/commands/paste_commands.h"
#include "mainwindow/commands/search_commands.h"
#include "mainwindow/common/command_set.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_hotkey_service.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_window_system.h"
#include "store/registry_keys.h"
#include "store/search_index_file.h"
#include "store/store_file.h"

namespace scrapwell {
namespace {

class OptionsCommandsTest : public ClipListTest {
 protected:
  void SetUp() override {
    ClipListTest::SetUp();
    // Installed, not portable: the program lives elsewhere than its data.
    shell_->set_program_folder(program_folder_.path());
  }

  // Every SETTINGS row and the two purge options, as one text.
  QString SettingsDump() {
    QString dump;
    SqlQuery query = store().Query("SELECT NAME, VALUE FROM SETTINGS ORDER BY ROWID;");
    while (query.Next()) dump += query.Text(0) + "=" + query.Text(1) + "\n";
    dump += ReadPurgeOption(store(), default_id_) + ReadPurgeOption(store(), trash_id_);
    return dump;
  }
  void Answer(std::function<std::optional<OptionsChoices>(OptionsChoices)> answer) {
    window_.options_commands().set_dialog([this, answer](const OptionsChoices& current) {
      shown_.push_back(current);
      return answer(current);
    });
  }
  void OpenOptions() { window_.commands()[Command::Options2].trigger(); }

  // Pasting on a fake desktop, from the hotkeys of the settings and the clips.
  struct FakePasteDesktop {
    FakeClipboard clipboard;
    FakeKeyboard keyboard;
    FakeWindowSystem windows;
    FakeHotkeyService hotkeys;
    PastePlatform platform{&hotkeys, &keyboard, &windows, &clipboard, nullptr};
  };
  // The hotkeys go before the fake service they were registered with.
  struct StopPasting {
    PasteCommands& commands;
    ~StopPasting() { commands.Stop(); }
  };

  QTemporaryDir program_folder_;
  std::vector<OptionsChoices> shown_;
};

TEST_F(OptionsCommandsTest, CancelStoresNothingAndOkStoresAndAppliesTheChoices) {
  const QString before = SettingsDump();
  Answer([](OptionsChoices current) {
    current.NumClips = "40";
    current.CatFont = "Courier";
    return std::nullopt;
  });
  OpenOptions();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].data_folder, window_.session().data_folder);
  EXPECT_EQ(shown_[0].trash_purge, "N00000");
  EXPECT_EQ(SettingsDump(), before);

  Answer([](OptionsChoices current) {
    current.NumClips = "40";
    current.SizeCatFont = "13";
    current.trash_purge = "D00014";
    return current;
  });
  OpenOptions();
  EXPECT_EQ(store().GetSetting("NumClips"), "40");
  EXPECT_EQ(ReadPurgeOption(store(), trash_id_), "D00014");
  // Applied at once: the running settings and the tree's font.
  EXPECT_EQ(window_.session().settings.NumClips, 40);
  EXPECT_EQ(window_.etCategories->font().pointSize(), 13);
}

// The picker and next-clip hotkeys are on, the other two off; the dialog's hotkey boxes must be
// able to take those keys, so nothing holds them while it is open.
TEST_F(OptionsCommandsTest, GlobalHotkeysAreFreeWhileTheDialogIsOpenAndBackAfterIt) {
  store().SetSetting("PastePicker", "1");
  store().SetSetting("PPickerHK", "Ctrl+V");
  store().SetSetting("PasteNext", "1");
  store().SetSetting("PasteNextHK", "Alt+Down");
  store().SetSetting("PastePrev", "0");
  store().SetSetting("OpenSW", "0");
  FakePasteDesktop desktop;
  FakeHotkeyService& hotkeys = desktop.hotkeys;
  window_.paste_commands().Start(&desktop.platform);
  const StopPasting stop_pasting{window_.paste_commands()};
  ASSERT_EQ(hotkeys.registered_count(), 2);

  std::vector<int> held_while_open;
  Answer([&](OptionsChoices) {
    held_while_open.push_back(hotkeys.registered_count());
    return std::nullopt;
  });
  OpenOptions();
  EXPECT_EQ(hotkeys.registered_count(), 2);  // Cancel gives them back

  Answer([&](OptionsChoices current) {
    held_while_open.push_back(hotkeys.registered_count());
    current.PasteNext = false;
    current.PastePrev = true;
    current.PastePrevHK = "Alt+Up";
    current.OpenSW = true;
    current.OpenSWHK = "Ctrl+Alt+S";
    return current;
  });
  OpenOptions();
  EXPECT_EQ(held_while_open, (std::vector<int>{0, 0}));
  // OK registers what it stored: the picker, previous clip and open window.
  EXPECT_EQ(hotkeys.registered_count(), 3);
}

// A clip's own hotkey is left alone too while the dialog is open: the user
// may be typing that very combination into one of its hotkey boxes.
TEST_F(OptionsCommandsTest, AClipsHotkeyDoesNothingWhileTheDialogIsOpen) {
  SetHotkey(AddClip(work_id_, "hot"), "1K");  // Ctrl+Alt+K
  FakePasteDesktop desktop;
  window_.paste_commands().Start(&desktop.platform);
  const StopPasting stop_pasting{window_.paste_commands()};
  const auto press = [&] { desktop.hotkeys.Press(kModControl | kModAlt, 'K'); };

  qsizetype written_while_open = -1;
  Answer([&](OptionsChoices) {
    press();
    written_while_open = desktop.clipboard.writes().size();
    return std::nullopt;
  });
  OpenOptions();
  EXPECT_EQ(written_while_open, 0);
  press();
  EXPECT_EQ(desktop.clipboard.writes().size(), 1);
}

TEST_F(OptionsCommandsTest, TheTrayItemDoesNothingWhileTheDialogIsOpen) {
  Answer([this](OptionsChoices) {
    window_.commands()[Command::Options1].trigger();
    return std::nullopt;
  });
  OpenOptions();
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_FALSE(window_.options_commands().dialog_open());
}

// The tray's "Options ..." runs the menu's command: one dialog, not a second
// one once the first is closed.
TEST_F(OptionsCommandsTest, TheTrayItemOpensTheDialogOnce) {
  Answer([](OptionsChoices) { return std::nullopt; });
  window_.commands()[Command::Options1].trigger();
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(OptionsCommandsTest, APortableInstallKeepsItsDataFolder) {
  shell_->set_program_folder(window_.session().data_folder);
  QTemporaryDir target;
  const QString old_file = store().file_path();
  Answer([&](OptionsChoices current) {
    EXPECT_TRUE(current.data_folder_fixed);
    current.data_folder = target.path();
    return current;
  });
  OpenOptions();
  EXPECT_EQ(store().file_path(), old_file);
}

TEST_F(OptionsCommandsTest, ANewDataFolderTakesTheDatabaseAndTheWindowGoesOnThere) {
  QTemporaryDir target;
  const qint64 clip = AddClip(default_id_, "before the move");
  const QString old_file = store().file_path();
  // The search index beside the old file is complete before the move: the
  // pass the start asked for has run.
  ASSERT_TRUE(QTest::qWaitFor([this] { return store().search_index_complete(); }, 30000));
  Answer([&](OptionsChoices current) {
    current.data_folder = target.path();
    return current;
  });
  OpenOptions();
  const QString moved =
      QDir(QFileInfo(target.path()).canonicalFilePath()).filePath(kDatabaseFileName);
  EXPECT_EQ(store().file_path(), moved);
  EXPECT_FALSE(QFile::exists(old_file));
  EXPECT_EQ(registry_.ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kDataDirValue)
                .value_or(QString()),
            QDir::toNativeSeparators(QFileInfo(target.path()).canonicalFilePath()));
  SqlQuery row = store().Query("SELECT Name FROM CLIPDATA WHERE ROWID=?;", {clip});
  ASSERT_TRUE(row.Next());
  EXPECT_EQ(row.Text(0), "before the move");
  // A new index is filled beside the moved database at once, not only after
  // the next start or a search that had to read every clip.
  EXPECT_FALSE(QFile::exists(SearchIndexPathFor(old_file)));
  EXPECT_EQ(store().search_index_path(), SearchIndexPathFor(moved));
  EXPECT_TRUE(QTest::qWaitFor([this] { return store().search_index_complete(); }, 10000));
}

TEST_F(OptionsCommandsTest, AFolderThatCannotTakeTheDatabaseIsRefusedWithTheReason) {
  QTemporaryDir target;
  QFile taken(QDir(target.path()).filePath(kDatabaseFileName));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  QStringList messages;
  window_.set_message_box([&](const QString& text) { messages.append(text); });
  const QString old_file = store().file_path();
  Answer([&](OptionsChoices current) {
    current.data_folder = target.path();
    current.NumClips = "30";
    return current;
  });
  OpenOptions();
  EXPECT_EQ(messages, QStringList{QString("Cannot move the clip database to %1: a clip database "
                                          "is already there")
                                      .arg(QDir::toNativeSeparators(target.path()))});
  EXPECT_EQ(store().file_path(), old_file);
  // The other choices were stored all the same.
  EXPECT_EQ(store().GetSetting("NumClips"), "30");
}

}  // namespace
}  // namespace scrapwell
