/*
 * Tests LoadSettings, which reads the SETTINGS table of a new clip store into a Settings object
 * and writes missing defaults back. It also covers StrToInt and the SMTP password handling done by
 * StoreSmtpPassword with a data-protection fake. Each test starts on its own database with the
 * schema already created. Rows() reads the table directly, so a whole-table comparison catches
 * extra or missing rows.
 */
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QMap>

#include "platform/fake/fake_data_protection.h"
#include "platform/fake/fake_registry.h"
#include "store/clip_store.h"
#include "store/registry_keys.h"
#include "store/schema.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class SettingsTest : public TempFolderTest {
 protected:
  void SetUp() override {
    store_ = std::make_unique<ClipStore>(PathOf("scrapwell.db3"));
    // Durability is not under test here; waiting for the disk on every
    // setting would only slow the table of cases down.
    store_->ExecSQL("PRAGMA synchronous=OFF");
    // The schema must exist before LoadSettings, which reads and writes the SETTINGS table.
    CreateOrUpgradeSchema(*store_, nullptr);
  }

  void Load(bool browser_available = false) {
    // Load may run several times on the same Settings object, as the tests do to model re-reads
    // within one run.
    LoadSettings(*store_, registry_, &protection_, browser_available, settings_);
  }

  QMap<QString, QString> Rows() const {
    QMap<QString, QString> rows;
    SqlQuery query = store_->Query("SELECT NAME, VALUE FROM SETTINGS");
    while (query.Next()) rows.insert(query.Text(0), query.Text(1));
    return rows;
  }

  std::unique_ptr<ClipStore> store_;
  FakeRegistry registry_;
  FakeDataProtection protection_;
  Settings settings_;
};

TEST_F(SettingsTest, FirstLoadWritesExactlyTheRowsThatMustExist) {
  Load();
  const QMap<QString, QString> expected = {
      {"DBVER", "2"},
      {"NumClips", "10"},
      {"NumBaks", "3"},
      {"DblClick", "1"},
      {"CommentSize", "10"},
      {"DefSize", "10"},
      {"SizeClipListFont", "8"},
      {"SizeCatFont", "8"},
      {"StartMin", "0"},
      {"WinStart", "0"},
      {"CloseButton", "1"},
      {"CommentFont", "Arial"},
      {"DefFont", "Arial"},
      {"ClipListFont", "Arial"},
      {"CatFont", "Arial"},
      {"URLLaunch", "0"},
      {"URLColor", "16711680"},
      {"FlashPaste", "0"},
      {"CaptureOff", "0"},
      {"PasteNext", "1"},
      {"PasteNextHK", "Alt+Down"},
      {"PastePrev", "1"},
      {"PastePrevHK", "Alt+Up"},
  };
  EXPECT_EQ(Rows(), expected);
  // Defaults that live in memory only.
  EXPECT_EQ(settings_.TextSize, 20480);
  EXPECT_EQ(settings_.ImageSize, 512000);
  EXPECT_EQ(settings_.ClipboardLimitBytes(), 64 << 20);
  EXPECT_TRUE(settings_.WordWrapOn());
  EXPECT_TRUE(settings_.LiveSpellingOn());
  EXPECT_TRUE(settings_.LinksShown());
  EXPECT_FALSE(settings_.AutoExpandOn());
  EXPECT_EQ(ImageScaleModeOf(settings_.ImageScale), ImageScaleMode::ActualSize);
  // The first load of a run counts as start number 1.
  EXPECT_EQ(settings_.start_count, 1);
}

TEST_F(SettingsTest, StoredValuesSelectTheirEffect) {
  struct Case {
    const char* name;
    const char* value;
    std::function<bool(const Settings&)> holds;
  };
  // Switches follow differing rules here. WordWrap is on for "1" and off for "0", and livespelling
  // is on for "-1" and off for "0". AutoExpand is on for "True" but not "true", and FlashPaste and
  // CaptureOff are on only for "1" in these cases. ClipboardLimitMB keeps 8 as 8 MiB, raises 0 to
  // 1 MiB and lowers 4096 to 1 GiB.
  const Case cases[] = {
      {"WordWrap", "0", [](const Settings& s) { return !s.WordWrapOn(); }},
      {"WordWrap", "1", [](const Settings& s) { return s.WordWrapOn(); }},
      {"livespelling", "0", [](const Settings& s) { return !s.LiveSpellingOn(); }},
      {"livespelling", "-1", [](const Settings& s) { return s.LiveSpellingOn(); }},
      {"AutoExpand", "True", [](const Settings& s) { return s.AutoExpandOn(); }},
      {"AutoExpand", "true", [](const Settings& s) { return !s.AutoExpandOn(); }},
      {"DisableURLs", "1", [](const Settings& s) { return !s.LinksShown(); }},
      {"ImageScale", "1",
       [](const Settings& s) {
         return ImageScaleModeOf(s.ImageScale) == ImageScaleMode::ScaleToFit;
       }},
      {"ImageScale", "2",
       [](const Settings& s) { return ImageScaleModeOf(s.ImageScale) == ImageScaleMode::Stretch; }},
      {"TextSize", "100", [](const Settings& s) { return s.TextSize == 100; }},
      {"ClipboardLimitMB", "8",
       [](const Settings& s) { return s.ClipboardLimitBytes() == 8 << 20; }},
      // No ceiling at all would store nothing; above 1 GiB one copy's text
      // no longer fits a string.
      {"ClipboardLimitMB", "0",
       [](const Settings& s) { return s.ClipboardLimitBytes() == 1 << 20; }},
      {"ClipboardLimitMB", "4096",
       [](const Settings& s) { return s.ClipboardLimitBytes() == qint64(1) << 30; }},
      {"NumClips", "25", [](const Settings& s) { return s.NumClips == 25; }},
      {"FlashPaste", "1", [](const Settings& s) { return s.flash_paste; }},
      {"FlashPaste", "yes", [](const Settings& s) { return !s.flash_paste; }},
      {"CaptureOff", "1", [](const Settings& s) { return s.capture_off; }},
      {"CaptureOff", "True", [](const Settings& s) { return !s.capture_off; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    // The table is emptied before each case, so only the one stored value differs from the
    // defaults.
    store_->ExecSQL("DELETE FROM SETTINGS");
    store_->SetSetting(c.name, c.value);
    Load();
    EXPECT_TRUE(c.holds(settings_));
  }
}

// After loading, switches are written back in normalized form: "on" is not "1", so it reads as off
// and is stored as "0".
TEST_F(SettingsTest, SwitchesAreWrittenBackAsOneOrZero) {
  store_->SetSetting("FlashPaste", "1");
  store_->SetSetting("CaptureOff", "on");
  Load();
  EXPECT_EQ(store_->GetSetting("FlashPaste"), "1");
  EXPECT_EQ(store_->GetSetting("CaptureOff"), "0");
}

TEST_F(SettingsTest, LinksOpenOutsideWhenThereIsNoBrowserTabButTheStoredChoiceStays) {
  store_->SetSetting("URLLaunch", "1");
  Load(/*browser_available=*/false);
  // Without a browser, URLLaunch is forced to 0 in memory only. The stored "1" stays and takes
  // effect again once a browser is available.
  EXPECT_EQ(settings_.URLLaunch, 0);
  Load(/*browser_available=*/true);
  EXPECT_EQ(settings_.URLLaunch, 1);
  EXPECT_EQ(store_->GetSetting("URLLaunch"), "1");
}

TEST_F(SettingsTest, CyclingHotkeyDefaultsAreWrittenOnlyWithAnAbsentSwitch) {
  struct Case {
    const char* stored_switch;  // nullptr: absent
    const char* stored_key;
    const char* switch_after;
    const char* key_after;
  };
  const Case cases[] = {
      // An absent switch is written with the default key, whatever key stood there.
      {nullptr, nullptr, "1", "Alt+Down"},
      {nullptr, "Ctrl+N", "1", "Alt+Down"},
      // A stored switch leaves the pair alone, an absent key included.
      {"0", nullptr, "0", ""},
      {"1", nullptr, "1", ""},
      {"0", "Ctrl+N", "0", "Ctrl+N"},
      {"1", "Ctrl+N", "1", "Ctrl+N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored_switch ? c.stored_switch : "absent") + "/" +
                 (c.stored_key ? c.stored_key : "absent"));
    store_->ExecSQL("DELETE FROM SETTINGS");
    if (c.stored_switch) store_->SetSetting("PasteNext", c.stored_switch);
    if (c.stored_key) store_->SetSetting("PasteNextHK", c.stored_key);
    // Only the PasteNext pair is varied here. A key stored without its switch is replaced by the
    // default key.
    Load();
    EXPECT_EQ(store_->GetSetting("PasteNext"), c.switch_after);
    EXPECT_EQ(store_->GetSetting("PasteNextHK"), c.key_after);
    // The other hotkey's pair is its own.
    EXPECT_EQ(store_->GetSetting("PastePrev"), "1");
    EXPECT_EQ(store_->GetSetting("PastePrevHK"), "Alt+Up");
  }
}

TEST_F(SettingsTest, HotkeysAreRegisteredAtTheirPlacesInTheOrder) {
  QStringList calls;
  SettingsHotkeyHooks hooks;
  // Each hook records PasteNext from the store and SplashScreen4 from the settings at the moment
  // it runs. The recorded text therefore shows which load steps had already happened.
  hooks.register_paste_picker = [&](const Settings& s) {
    calls << "picker:" + store_->GetSetting("PasteNext") + ":" + s.SplashScreen4;
  };
  hooks.register_paste_next_prev_and_show = [&](const Settings& s) {
    calls << "cycling:" + store_->GetSetting("PasteNext") + ":" + s.SplashScreen4;
  };
  registry_.WriteString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kSplashScreenValue, "N");
  LoadSettings(*store_, registry_, &protection_, false, settings_, hooks);
  // The picker is registered before the registry is read and the cycling
  // defaults are written; the cycling hotkeys only after both.
  EXPECT_EQ(calls, QStringList({"picker::", "cycling:1:N"}));
}

TEST_F(SettingsTest, StartCountGrowsByOnePerRunNotPerLoad) {
  for (int run = 1; run <= 3; ++run) {
    Load();
    // The second Load must not count another start; only SaveStartCount followed by a later run's
    // load raises the count, e.g. stored "1" becomes 2 in run 2.
    Load();  // the options dialog re-reads everything within the same run
    EXPECT_EQ(settings_.start_count, run);
    SaveStartCount(*store_, settings_);
  }
  EXPECT_EQ(store_->GetSetting(kStartCountSetting), "3");
}

TEST_F(SettingsTest, NumbersAreConvertedStrictly) {
  struct Case {
    const char* text;
    bool valid;
    int value;
  };
  // Accepted text is an optional sign followed by decimal digits within int range. Surrounding
  // spaces, hex, decimals, a lone sign, the empty string and the overflowing "99999999999" are all
  // rejected with a message that quotes the text.
  const Case cases[] = {{"12", true, 12},  {"-1", true, -1},          {"+7", true, 7},
                        {"0", true, 0},    {" 12", false, 0},         {"12 ", false, 0},
                        {"12x", false, 0}, {"0x10", false, 0},        {"1.5", false, 0},
                        {"-", false, 0},   {"99999999999", false, 0}, {"", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.valid) {
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      try {
        StrToInt(c.text);
        ADD_FAILURE() << "accepted";
      } catch (const StoreError& error) {
        EXPECT_EQ(error.message(), QString("'%1' is not a valid integer value").arg(c.text));
      }
    }
  }
}

// Load stops with a StoreError at the first non-numeric setting. NumClips, read before NumBaks,
// was already written, while DblClick and PasteNext, which come after it, were not.
TEST_F(SettingsTest, ANonNumericSettingStopsTheLoadThere) {
  store_->SetSetting("NumBaks", "three");
  try {
    Load();
    FAIL() << "no error";
  } catch (const StoreError& error) {
    EXPECT_EQ(error.message(), "'three' is not a valid integer value");
  }
  EXPECT_EQ(settings_.NumClips, 10);
  EXPECT_EQ(store_->GetSetting("NumClips"), "10");
  // Nothing after the faulty setting was read or written.
  EXPECT_EQ(store_->GetSetting("DblClick"), "");
  EXPECT_EQ(store_->GetSetting("PasteNext"), "");
}

TEST_F(SettingsTest, PasswordIsStoredProtectedAndReadBack) {
  // The non-ASCII text checks that the password round-trips. The stored form must be non-empty and
  // must not contain the clear text.
  ASSERT_TRUE(StoreSmtpPassword(*store_, &protection_, "s3cret pässword"));
  const QString stored = store_->GetSetting(kSmtpPassSetting);
  EXPECT_FALSE(stored.isEmpty());
  EXPECT_FALSE(stored.contains("s3cret"));
  Load();
  EXPECT_EQ(settings_.smtppass, "s3cret pässword");
  EXPECT_FALSE(settings_.smtppass_needs_protection);
}

TEST_F(SettingsTest, ClearPasswordOfAnEarlierVersionIsUsedAndThenProtected) {
  store_->SetSetting(kSmtpPassSetting, "hunter2");
  // A stored value that is not in sealed form is taken as clear text and flagged. Storing it again
  // seals it, so the next load clears the flag.
  Load();
  EXPECT_EQ(settings_.smtppass, "hunter2");
  EXPECT_TRUE(settings_.smtppass_needs_protection);

  ASSERT_TRUE(StoreSmtpPassword(*store_, &protection_, settings_.smtppass));
  EXPECT_NE(store_->GetSetting(kSmtpPassSetting), "hunter2");
  Load();
  EXPECT_EQ(settings_.smtppass, "hunter2");
  EXPECT_FALSE(settings_.smtppass_needs_protection);
}

TEST_F(SettingsTest, SealedPasswordWhoseKeyIsAwayIsNeverTakenForClearText) {
  ASSERT_TRUE(StoreSmtpPassword(*store_, &protection_, "s3cret"));
  const QString sealed = store_->GetSetting(kSmtpPassSetting);
  // With the key unavailable, the sealed value loads as an empty password with no flag, and the
  // row is left as it was.
  protection_.set_key_unavailable(true);
  Load();
  EXPECT_EQ(settings_.smtppass, "");
  EXPECT_FALSE(settings_.smtppass_needs_protection) << "ciphertext would be sealed again";
  EXPECT_EQ(store_->GetSetting(kSmtpPassSetting), sealed);
}

TEST_F(SettingsTest, PasswordThatCannotBeProtectedIsNotStoredInClear) {
  ASSERT_TRUE(StoreSmtpPassword(*store_, &protection_, "old"));
  const QString before = store_->GetSetting(kSmtpPassSetting);
  // When protection fails or no protection object is given, StoreSmtpPassword returns false and
  // leaves the old row in place. An empty password is stored without any protection.
  protection_.set_fail_protect(true);
  EXPECT_FALSE(StoreSmtpPassword(*store_, &protection_, "new-secret"));
  EXPECT_FALSE(StoreSmtpPassword(*store_, nullptr, "new-secret"));
  EXPECT_EQ(store_->GetSetting(kSmtpPassSetting), before);
  // Clearing the password needs no protection.
  EXPECT_TRUE(StoreSmtpPassword(*store_, nullptr, ""));
  EXPECT_EQ(store_->GetSetting(kSmtpPassSetting), "");
}

}  // namespace
}  // namespace scrapwell
