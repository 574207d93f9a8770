// The Options dialog's choices read from and stored into the settings, the
// purge options of two categories and the registry.
#include "store/options_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_data_protection.h"
#include "platform/fake/fake_registry.h"
#include "platform/registry.h"
#include "store/category_statements.h"
#include "store/clip_store.h"
#include "store/registry_keys.h"
#include "store/schema.h"
#include "store/settings.h"
#include "support/options_choices.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// The program path handed to StoreOptionsChoices, expected back as the autostart registry value
// when WinStart is ticked.
const char kExecutable[] = "/opt/scrapwell/bin/scrapwell";
// The message StoreOptionsChoices returns when ticking WinStart cannot write the autostart entry.
const char kAutostartFailed[] = "Scrapwell could not be set to start with the desktop session.";

// A registry whose autostart value, when `refuse_run` is set, can be neither
// written nor removed, as when the autostart folder is write-protected.
class TestRegistry : public FakeRegistry {
 public:
  // Only the autostart value is refused; every other write goes through to the fake registry.
  bool WriteString(RegistryRoot root, const QString& key, const QString& name,
                   const QString& value) override {
    if (refuse_run && name == kRunRegistryValue) return false;
    return FakeRegistry::WriteString(root, key, name, value);
  }
  bool DeleteValue(RegistryRoot root, const QString& key, const QString& name) override {
    if (refuse_run && name == kRunRegistryValue) return false;
    return FakeRegistry::DeleteValue(root, key, name);
  }

  // Off by default, so only the tests that set it see refusals.
  bool refuse_run = false;
};

class OptionsStoreTest : public TempFolderTest {
 protected:
  // Creates the schema, the default and trash categories, and then loads the settings as a start
  // would, so Read has values to show.
  void SetUp() override {
    store_ = std::make_unique<ClipStore>(PathOf("scrapwell.db3"));
    // Durability is not under test; a disk sync per setting only slows down.
    store_->ExecSQL("PRAGMA synchronous=OFF");
    CreateOrUpgradeSchema(*store_, nullptr);
    // The ids of the two categories whose purge options the dialog edits; reads and stores both
    // receive them.
    default_id_ = CreateCategory(*store_, 0, "Scrapwell");
    trash_id_ = CreateCategory(*store_, 0, "Trash");
    Load();
  }

  // Loads the settings as a start does, with the browser tab available.
  void Load() { LoadSettings(*store_, registry_, &protection_, true, settings_); }

  // Reads from settings_ as of the last Load, so tests call Load after Store to see what the next
  // start would read.
  OptionsChoices Read() {
    return ReadOptionsChoices(*store_, settings_, registry_, default_id_, trash_id_);
  }
  // Returns the messages meant for the user; an empty list means everything was stored.
  QStringList Store(const OptionsChoices& choices) {
    return StoreOptionsChoices(*store_, registry_, &protection_, choices,
                               {default_id_, trash_id_, kExecutable});
  }

  // Every row of SETTINGS, in a stable order.
  QStringList SettingsDump() const {
    QStringList rows;
    // Ordering by name and then value makes two dumps comparable row by row.
    SqlQuery query = store_->Query("SELECT NAME, VALUE FROM SETTINGS ORDER BY NAME, VALUE");
    while (query.Next()) rows.append(query.Text(0) + "=" + query.Text(1));
    return rows;
  }
  QString Setting(const char* name) const { return store_->GetSetting(name); }
  // No value means no autostart entry exists.
  std::optional<QString> RunValue() const {
    return registry_.ReadString(RegistryRoot::CurrentUser, kRunRegistryKey, kRunRegistryValue);
  }
  std::optional<QString> SplashValue() const {
    return registry_.ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey,
                                kSplashScreenValue);
  }

  std::unique_ptr<ClipStore> store_;
  // A TestRegistry, so tests can make the autostart entry impossible to write or remove.
  TestRegistry registry_;
  // Protects the SMTP password; tests can make it fail to protect or report its key unavailable.
  FakeDataProtection protection_;
  Settings settings_;
  qint64 default_id_ = 0;
  qint64 trash_id_ = 0;
};

// Every choice away from its default, so a value that is stored under the
// wrong name or in a form LoadSettings reads differently shows up.
OptionsChoices ChangedChoices() { return ChoicesAwayFromDefaults(); }

TEST_F(OptionsStoreTest, ReadShowsTheSettingsOfAFreshStore) {
  const OptionsChoices read = Read();
  EXPECT_EQ(read.NumClips, "10");
  EXPECT_EQ(read.NumBaks, "3");
  EXPECT_EQ(read.SizeClipListFont, "8");
  EXPECT_EQ(read.TextSize, "20480");
  EXPECT_EQ(read.CommentFont, "Arial");
  EXPECT_TRUE(read.CloseButton);
  EXPECT_FALSE(read.WinStart);
  EXPECT_TRUE(read.livespelling);
  EXPECT_TRUE(read.links_enabled);
  EXPECT_TRUE(read.splash_screen);
  EXPECT_FALSE(read.ExpandOnStart);
  EXPECT_FALSE(read.alt_ie);
  // The cycling hotkeys are on with their defaults from the first start.
  EXPECT_TRUE(read.PasteNext);
  EXPECT_EQ(read.PasteNextHK, "Alt+Down");
  EXPECT_TRUE(read.PastePrev);
  EXPECT_EQ(read.PastePrevHK, "Alt+Up");
  EXPECT_FALSE(read.OpenSW);
  // Purge options have a letter and five digits; "N00000" is the form stored for no purge, in both
  // categories here.
  EXPECT_EQ(read.default_purge, "N00000");
  EXPECT_EQ(read.trash_purge, "N00000");
}

TEST_F(OptionsStoreTest, WhatIsStoredIsReadBackAfterTheNextLoad) {
  const OptionsChoices chosen = ChangedChoices();
  // An empty list means nothing was refused; Load then rereads everything as the next start would.
  EXPECT_EQ(Store(chosen), QStringList());
  Load();
  EXPECT_EQ(Read(), chosen);

  // And back to the other side of every tick box.
  OptionsChoices again = Read();
  // The chained assignment sets all five switches to false at once.
  again.PastePicker = again.ShowTrash = again.PlayWav = again.StartMin = again.WinStart = false;
  again.CloseButton = true;
  again.Backup = again.IgnoreHDROPS = again.AutoExpand = again.ExpandOnStart = false;
  again.livespelling = again.links_enabled = again.splash_screen = true;
  again.OpenSW = again.IgnoreText = again.IgnoreImage = false;
  again.PasteNext = again.PastePrev = true;
  again.DblClick = 1;
  again.URLLaunch = 0;
  again.ImageScale = 1;
  again.alt_ie = false;
  // With the key available an emptied password removes the stored one, so the read-back must show
  // it empty.
  again.AltIE.clear();
  again.smtppass.clear();
  again.default_purge = "N00000";
  // A purge after 7 days for the trash, different from the value the changed choices carry.
  again.trash_purge = "D00007";
  EXPECT_EQ(Store(again), QStringList());
  Load();
  EXPECT_EQ(Read(), again);
}

TEST_F(OptionsStoreTest, EachChoiceIsStoredInTheFormItsReadersExpect) {
  // Each case changes one choice on top of ChangedChoices and then reads the raw stored form back
  // through stored().
  struct Case {
    std::string what;
    std::function<void(OptionsChoices&)> change;
    std::function<QString()> stored;
    QString expected;
  };
  // Returns a reader rather than a value, so the setting is read after Store and not when the case
  // list is built.
  const auto setting = [this](const char* name) { return [this, name] { return Setting(name); }; };
  const auto purge = [this](bool trash) {
    return [this, trash] { return ReadPurgeOption(*store_, trash ? trash_id_ : default_id_); };
  };
  const auto splash = [this] { return SplashValue().value_or("<none>"); };
  std::vector<Case> cases = {
      {"Trash 14 days", [](OptionsChoices& c) { c.trash_purge = "D00014"; }, purge(true), "D00014"},
      {"days with typed zeros", [](OptionsChoices& c) { c.trash_purge = "D000014"; }, purge(true),
       "D00014"},
      {"days not padded", [](OptionsChoices& c) { c.default_purge = "D14"; }, purge(false),
       "D00014"},
      {"purge unticked", [](OptionsChoices& c) { c.default_purge = "N00000"; }, purge(false),
       "N00000"},
      {"no purge option", [](OptionsChoices& c) { c.default_purge.clear(); }, purge(false),
       "N00000"},
      {"keep newest untouched", [](OptionsChoices& c) { c.default_purge = "L00100"; }, purge(false),
       "L00100"},
      {"splash on", [](OptionsChoices& c) { c.splash_screen = true; }, splash, "Y"},
      {"splash off", [](OptionsChoices& c) { c.splash_screen = false; }, splash, "N"},
      {"legacy browser unticked",
       [](OptionsChoices& c) {
         // Unticked, the typed browser is stored as an empty AltIE setting.
         c.alt_ie = false;
         c.AltIE = "Opera";
       },
       setting("AltIE"), ""},
      {"legacy browser ticked",
       [](OptionsChoices& c) {
         c.alt_ie = true;
         c.AltIE = "Opera";
       },
       setting("AltIE"), "Opera"},
      {"links shown", [](OptionsChoices& c) { c.links_enabled = true; }, setting("DisableURLs"),
       "0"},
      {"links hidden", [](OptionsChoices& c) { c.links_enabled = false; }, setting("DisableURLs"),
       "1"},
      {"live spelling on", [](OptionsChoices& c) { c.livespelling = true; },
       setting("livespelling"), "-1"},
      {"live spelling off", [](OptionsChoices& c) { c.livespelling = false; },
       setting("livespelling"), "0"},
      {"auto expand on", [](OptionsChoices& c) { c.AutoExpand = true; }, setting("AutoExpand"),
       "True"},
      {"auto expand off", [](OptionsChoices& c) { c.AutoExpand = false; }, setting("AutoExpand"),
       "False"},
      {"expand on start on", [](OptionsChoices& c) { c.ExpandOnStart = true; },
       setting("ExpandOnStart"), "True"},
      {"expand on start off", [](OptionsChoices& c) { c.ExpandOnStart = false; },
       setting("ExpandOnStart"), "False"},
      {"copy on double click", [](OptionsChoices& c) { c.DblClick = 2; }, setting("DblClick"), "2"},
      {"link colour", [](OptionsChoices& c) { c.URLColor = 0x00FF00; }, setting("URLColor"),
       "65280"},
      {"stretch images", [](OptionsChoices& c) { c.ImageScale = 2; }, setting("ImageScale"), "2"},
      {"internal browser", [](OptionsChoices& c) { c.URLLaunch = 1; }, setting("URLLaunch"), "1"},
      {"number as typed", [](OptionsChoices& c) { c.NumClips = "30"; }, setting("NumClips"), "30"},
      {"size left empty",
       [](OptionsChoices& c) {
         // An empty size limit is accepted only with IgnoreText off, as the validation test shows,
         // so it is stored empty.
         c.TextSize.clear();
         c.IgnoreText = false;
       },
       setting("TextSize"), ""},
      {"picker hotkey", [](OptionsChoices& c) { c.PPickerHK = "Shift+Ctrl+F5"; },
       setting("PPickerHK"), "Shift+Ctrl+F5"},
  };
  // Every switch here is stored as "1" or "0"; a pointer to member lets one lambda set any of
  // them.
  const std::pair<const char*, bool OptionsChoices::*> kSwitches[] = {
      {"StartMin", &OptionsChoices::StartMin},
      {"WinStart", &OptionsChoices::WinStart},
      {"CloseButton", &OptionsChoices::CloseButton},
      {"PlayWav", &OptionsChoices::PlayWav},
      {"IgnoreText", &OptionsChoices::IgnoreText},
      {"IgnoreImage", &OptionsChoices::IgnoreImage},
      {"PastePicker", &OptionsChoices::PastePicker},
      {"ShowTrash", &OptionsChoices::ShowTrash},
      {"Backup", &OptionsChoices::Backup},
      {"IgnoreHDROPS", &OptionsChoices::IgnoreHDROPS},
      {"PasteNext", &OptionsChoices::PasteNext},
      {"PastePrev", &OptionsChoices::PastePrev},
      {"OpenSW", &OptionsChoices::OpenSW},
  };
  // Two cases per switch, on and off, 26 in all.
  for (const auto& [name, member] : kSwitches) {
    for (const bool on : {true, false}) {
      cases.push_back({std::string(name) + (on ? " on" : " off"),
                       [member, on](OptionsChoices& c) { c.*member = on; }, setting(name),
                       on ? "1" : "0"});
    }
  }
  // Each case starts again from the changed choices, and Store must accept every one of them.
  for (const Case& c : cases) {
    OptionsChoices choices = ChangedChoices();
    c.change(choices);
    EXPECT_EQ(Store(choices), QStringList()) << c.what;
    EXPECT_EQ(c.stored(), c.expected) << c.what;
  }
}

TEST_F(OptionsStoreTest, PasswordNeverReachesTheFileInClear) {
  EXPECT_EQ(Store(ChangedChoices()), QStringList());
  // The password setting holds its protected form, which is not empty.
  EXPECT_NE(Setting(kSmtpPassSetting), "");
  store_.reset();  // everything on disk, the journal gone
  QByteArray bytes;
  // Every file in the folder is searched, not only the database.
  for (const QString& name : QDir(folder()).entryList(QDir::Files)) {
    bytes += ReadFile(PathOf(name));
  }
  // Guards against an empty folder passing the search trivially.
  ASSERT_GT(bytes.size(), 0);
  const QString password = "s3cret";
  // Searched for in both UTF-8 and UTF-16 so neither text encoding can hide it.
  EXPECT_FALSE(bytes.contains(password.toUtf8()));
  const QByteArray utf16(reinterpret_cast<const char*>(password.utf16()),
                         password.size() * qsizetype(sizeof(char16_t)));
  EXPECT_FALSE(bytes.contains(utf16));
}

TEST_F(OptionsStoreTest, PasswordThatCannotBeProtectedOrOpenedStaysAsStored) {
  ASSERT_EQ(Store(ChangedChoices()), QStringList());
  const QString sealed = Setting(kSmtpPassSetting);

  // When protection fails, Store reports it and keeps the earlier protected value unchanged.
  protection_.set_fail_protect(true);
  OptionsChoices changed = ChangedChoices();
  changed.smtppass = "n3w";
  EXPECT_EQ(Store(changed),
            QStringList{"The email password could not be stored protected, so it was not saved."});
  EXPECT_EQ(Setting(kSmtpPassSetting), sealed);
  protection_.set_fail_protect(false);

  // The key is not reachable at this start: the box showed empty for a
  // password that exists, and OK must not throw it away.
  protection_.set_key_unavailable(true);
  // Loading with the key unavailable shows an empty password box; storing that unchanged must keep
  // the protected value.
  Load();
  OptionsChoices shown = Read();
  EXPECT_EQ(shown.smtppass, "");
  EXPECT_EQ(Store(shown), QStringList());
  EXPECT_EQ(Setting(kSmtpPassSetting), sealed);

  // With the key at hand an emptied box does remove it.
  protection_.set_key_unavailable(false);
  shown.smtppass.clear();
  EXPECT_EQ(Store(shown), QStringList());
  EXPECT_EQ(Setting(kSmtpPassSetting), "");
}

TEST_F(OptionsStoreTest, AutostartEntryFollowsTheTickBox) {
  OptionsChoices choices = ChangedChoices();
  // Ticked, the executable path is written as the autostart value and WinStart is stored as "1";
  // unticked, the value is removed and "0" is stored.
  choices.WinStart = true;
  EXPECT_EQ(Store(choices), QStringList());
  EXPECT_EQ(RunValue(), kExecutable);
  EXPECT_EQ(Setting("WinStart"), "1");

  choices.WinStart = false;
  EXPECT_EQ(Store(choices), QStringList());
  EXPECT_EQ(RunValue(), std::nullopt);
  EXPECT_EQ(Setting("WinStart"), "0");
}

TEST_F(OptionsStoreTest, AutostartThatCannotBeWrittenIsStoredOffAndReported) {
  // Any write or removal of the autostart value fails, so the setting is stored as off and the
  // message is returned.
  registry_.refuse_run = true;
  OptionsChoices choices = ChangedChoices();
  choices.WinStart = true;
  EXPECT_EQ(Store(choices), QStringList{kAutostartFailed});
  EXPECT_EQ(Setting("WinStart"), "0");
  EXPECT_EQ(RunValue(), std::nullopt);
  // The rest went in regardless.
  EXPECT_EQ(Setting("NumClips"), "25");
  EXPECT_EQ(SplashValue(), "N");

  // Unticking needs the removal, which is refused too, and reported with its own message.
  choices.WinStart = false;
  EXPECT_EQ(Store(choices),
            QStringList{"Scrapwell could not be kept from starting with the desktop session."});
}

TEST_F(OptionsStoreTest, AFailingWriteLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    // A trigger that makes the write fail: the first aborts on any category update, the second
    // only when the OpenSWHK setting row is inserted.
    SqlText refuse;
  };
  const Case cases[] = {
      {"at the purge options, half-way",
       "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON CATEGORIES "
       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"},
      {"at the last setting",
       "CREATE TEMP TRIGGER refuse BEFORE INSERT ON SETTINGS WHEN NEW.NAME='OpenSWHK' "
       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"},
  };
  OptionsChoices first = ChangedChoices();
  // A first, successful store of a 30-day trash purge gives a value that a leaked change to 5 days
  // would overwrite.
  first.trash_purge = "D00030";
  ASSERT_EQ(Store(first), QStringList());
  // The last setting's row must be new for the second case's trigger.
  store_->ExecSQL("DELETE FROM SETTINGS WHERE NAME='OpenSWHK'");
  for (const Case& c : cases) {
    const QStringList before = SettingsDump();
    const int registry_writes = registry_.write_count();
    // A TEMP trigger exists only on this connection, so it affects only the store's own writes.
    store_->ExecSQL(c.refuse);
    OptionsChoices second = Read();
    second.NumClips = "40";
    second.smtppass = "other";
    second.WinStart = !second.WinStart;
    second.trash_purge = "D00005";
    second.OpenSWHK = "Alt+O";
    // After the failure the settings, the trash purge option and the registry write count must all
    // match their values from before.
    EXPECT_THROW(Store(second), StoreError) << c.what;
    EXPECT_EQ(SettingsDump(), before) << c.what;
    EXPECT_EQ(ReadPurgeOption(*store_, trash_id_), "D00030") << c.what;
    EXPECT_EQ(registry_.write_count(), registry_writes) << c.what;
    // Dropped after each case so the next case can create its trigger under the same name.
    store_->ExecSQL("DROP TRIGGER refuse;");
  }
}

TEST_F(OptionsStoreTest, ValidationNamesTheFirstBadBox) {
  // Clip counts are accepted from 1 to 255, with leading zeros or left empty; a value past an int
  // or past 64 bits still gets the clips message.
  const char* const kClips = "Enter a number of clips from 1 to 255.";
  const char* const kBackups = "Enter a number of backups from 1 to 999.";
  const char* const kFont = "Enter a font size from 1 to 200.";
  // 2147483647 is the largest 32-bit signed int, so 2147483648 is refused; an overflowing limit is
  // refused even with IgnoreText unticked.
  const char* const kText = "Enter a text size limit from 0 to 2147483647 bytes.";
  const char* const kImage = "Enter an image size limit from 0 to 2147483647 bytes.";
  // Day counts run from 1 to 99999; a "D" with no digits is refused, while the count of an "L"
  // option is not checked.
  const char* const kDays = "Enter a number of days from 1 to 99999.";
  const struct {
    const char* what;
    std::function<void(OptionsChoices&)> change;
    const char* field;  // "" when nothing is refused
    const char* message;
  } cases[] = {
      {"all fine", [](OptionsChoices&) {}, "", ""},
      {"clips 1", [](OptionsChoices& c) { c.NumClips = "1"; }, "", ""},
      {"clips 255", [](OptionsChoices& c) { c.NumClips = "255"; }, "", ""},
      {"clips with zeros", [](OptionsChoices& c) { c.NumClips = "0007"; }, "", ""},
      {"clips empty", [](OptionsChoices& c) { c.NumClips.clear(); }, "", ""},
      {"clips 0", [](OptionsChoices& c) { c.NumClips = "0"; }, "NumClips", kClips},
      {"clips 256", [](OptionsChoices& c) { c.NumClips = "256"; }, "NumClips", kClips},
      {"clips too long for an int", [](OptionsChoices& c) { c.NumClips = "99999999999"; },
       "NumClips", kClips},
      {"clips too long for anything",
       [](OptionsChoices& c) { c.NumClips = "1" + QString(30, u'0'); }, "NumClips", kClips},
      {"clips not digits", [](OptionsChoices& c) { c.NumClips = "1e2"; }, "NumClips", kClips},
      {"clips negative", [](OptionsChoices& c) { c.NumClips = "-5"; }, "NumClips", kClips},
      {"backups 999", [](OptionsChoices& c) { c.NumBaks = "999"; }, "", ""},
      {"backups 1000", [](OptionsChoices& c) { c.NumBaks = "1000"; }, "NumBaks", kBackups},
      {"backups 0", [](OptionsChoices& c) { c.NumBaks = "0"; }, "NumBaks", kBackups},
      {"font 200", [](OptionsChoices& c) { c.CommentSize = "200"; }, "", ""},
      {"font empty", [](OptionsChoices& c) { c.SizeCatFont.clear(); }, "", ""},
      {"comment font 201", [](OptionsChoices& c) { c.CommentSize = "201"; }, "CommentSize", kFont},
      {"text font 0", [](OptionsChoices& c) { c.DefSize = "0"; }, "DefSize", kFont},
      {"list font 201", [](OptionsChoices& c) { c.SizeClipListFont = "201"; }, "SizeClipListFont",
       kFont},
      {"tree font 0", [](OptionsChoices& c) { c.SizeCatFont = "0"; }, "SizeCatFont", kFont},
      {"text limit 0", [](OptionsChoices& c) { c.TextSize = "0"; }, "", ""},
      {"text limit largest", [](OptionsChoices& c) { c.TextSize = "2147483647"; }, "", ""},
      {"text limit past an int", [](OptionsChoices& c) { c.TextSize = "2147483648"; }, "TextSize",
       kText},
      {"text limit past an int, unticked",
       [](OptionsChoices& c) {
         c.IgnoreText = false;
         c.TextSize = "2147483648";
       },
       "TextSize", kText},
      {"text limit empty, ticked", [](OptionsChoices& c) { c.TextSize.clear(); }, "TextSize",
       kText},
      {"text limit empty, unticked",
       [](OptionsChoices& c) {
         c.IgnoreText = false;
         c.TextSize.clear();
       },
       "", ""},
      {"image limit empty, ticked", [](OptionsChoices& c) { c.ImageSize.clear(); }, "ImageSize",
       kImage},
      {"image limit empty, unticked",
       [](OptionsChoices& c) {
         c.IgnoreImage = false;
         c.ImageSize.clear();
       },
       "", ""},
      {"days 1", [](OptionsChoices& c) { c.default_purge = "D00001"; }, "", ""},
      {"days 99999", [](OptionsChoices& c) { c.trash_purge = "D99999"; }, "", ""},
      {"days 0", [](OptionsChoices& c) { c.default_purge = "D00000"; }, "default_purge", kDays},
      {"days missing", [](OptionsChoices& c) { c.default_purge = "D"; }, "default_purge", kDays},
      {"days 100000", [](OptionsChoices& c) { c.trash_purge = "D100000"; }, "trash_purge", kDays},
      {"trash days 0", [](OptionsChoices& c) { c.trash_purge = "D00000"; }, "trash_purge", kDays},
      {"keep newest is not checked", [](OptionsChoices& c) { c.trash_purge = "L00000"; }, "", ""},
      {"never", [](OptionsChoices& c) { c.trash_purge = "N00000"; }, "", ""},
      {"first bad box wins",
       [](OptionsChoices& c) {
         c.trash_purge = "D00000";
         c.SizeCatFont = "0";
         c.NumBaks = "0";
       },
       "NumBaks", kBackups},
  };
  for (const auto& c : cases) {
    OptionsChoices choices = ChangedChoices();
    c.change(choices);
    // Starts from "stale" so the test shows the field is always written, and set empty when
    // nothing is refused.
    QString field = "stale";
    EXPECT_EQ(ValidateOptionsChoices(choices, &field), c.message) << c.what;
    EXPECT_EQ(field, c.field) << c.what;
  }
}

TEST_F(OptionsStoreTest, RefusedChoicesAreNotStored) {
  const QStringList before = SettingsDump();
  OptionsChoices choices = ChangedChoices();
  choices.IgnoreText = false;
  // 99999999999 exceeds the 2147483647 limit, and IgnoreText off does not spare an overflowing
  // value.
  choices.TextSize = "99999999999";
  EXPECT_EQ(Store(choices), QStringList{"Enter a text size limit from 0 to 2147483647 bytes."});
  // Refused choices leave every setting and the default category's purge option as they were.
  EXPECT_EQ(SettingsDump(), before);
  EXPECT_EQ(ReadPurgeOption(*store_, default_id_), "N00000");
}

}  // namespace
}  // namespace scrapwell
