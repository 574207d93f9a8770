#include "store/options_store.h"

#include "platform/data_protection.h"
#include "platform/registry.h"
#include "store/category_statements.h"
#include "store/clip_store.h"
#include "store/purge_option.h"
#include "store/registry_keys.h"
#include "store/settings.h"
#include "store/transaction.h"

namespace scrapwell {
namespace {

const char kPasswordNotProtected[] =
    "The email password could not be stored protected, so it was not saved.";
const char kAutostartNotWritten[] = "Scrapwell could not be set to start with the desktop session.";
const char kAutostartNotRemoved[] =
    "Scrapwell could not be kept from starting with the desktop session.";

QString Flag(bool on) { return on ? "1" : "0"; }
QString TrueFalse(bool on) { return on ? "True" : "False"; }

// A number the user may type, and the range it must be in.
struct NumberRule {
  const char* field;
  QString OptionsChoices::*member;
  qint64 low;
  qint64 high;
  const char* message;
  // When set, the number may be empty only while this tick box is off; without
  // one it may always be empty (the setting's default is used then).
  bool OptionsChoices::*required_by;
};

const char kFontSizeMessage[] = "Enter a font size from 1 to 200.";

// In the order the dialog shows them, so the first problem is the first box
// the user meets.
const NumberRule kNumberRules[] = {
    {"NumClips", &OptionsChoices::NumClips, 1, 255, "Enter a number of clips from 1 to 255.",
     nullptr},
    {"NumBaks", &OptionsChoices::NumBaks, 1, 999, "Enter a number of backups from 1 to 999.",
     nullptr},
    {"CommentSize", &OptionsChoices::CommentSize, 1, 200, kFontSizeMessage, nullptr},
    {"DefSize", &OptionsChoices::DefSize, 1, 200, kFontSizeMessage, nullptr},
    {"SizeClipListFont", &OptionsChoices::SizeClipListFont, 1, 200, kFontSizeMessage, nullptr},
    {"SizeCatFont", &OptionsChoices::SizeCatFont, 1, 200, kFontSizeMessage, nullptr},
    {"TextSize", &OptionsChoices::TextSize, 0, 2147483647,
     "Enter a text size limit from 0 to 2147483647 bytes.", &OptionsChoices::IgnoreText},
    {"ImageSize", &OptionsChoices::ImageSize, 0, 2147483647,
     "Enter an image size limit from 0 to 2147483647 bytes.", &OptionsChoices::IgnoreImage},
};

const char kPurgeDaysMessage[] = "Enter a number of days from 1 to 99999.";

// True when `text` is decimal digits only and, as a number, within
// [low, high]. Leading zeros are allowed ("007" is 7).
bool IsNumberWithin(const QString& text, qint64 low, qint64 high) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  QString digits = text;
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  // More digits than a 64-bit number holds is out of every range here.
  if (digits.size() > 18) return false;
  const qint64 value = digits.toLongLong();
  return value >= low && value <= high;
}

// An age option ("D…") needs 1-99999 days; the other kinds have no box in the
// dialog and are stored as they came.
bool PurgeOptionValid(const QString& value) {
  const PurgeOption option = PurgeOption::Parse(value);
  return option.kind != PurgeOption::Kind::OlderThanDays ||
         IsNumberWithin(option.number_text, 1, 99999);
}

void StorePurgeOption(ClipStore& store, qint64 category_id, const QString& value) {
  const PurgeOption option = PurgeOption::Parse(value);
  if (option.kind == PurgeOption::Kind::OlderThanDays) {
    // Written as the plain number: typed leading zeros would push digits past
    // the five that are stored ("000014" would become one day).
    WritePurgeOption(store, category_id, 'D', QString::number(option.Number().value_or(0)));
  } else if (value.isEmpty()) {
    WritePurgeOption(store, category_id, 'N', QString());
  } else {
    WritePurgeOption(store, category_id, value.at(0), value.mid(1));
  }
}

// The stored password is sealed with a key that is not reachable at this
// start, so the dialog showed an empty box for a password that exists.
bool PasswordUnknownThisRun(const ClipStore& store, DataProtection* protection) {
  if (!protection) return false;
  const QString stored = store.GetSetting(kSmtpPassSetting);
  return !stored.isEmpty() && protection->IsProtectedForm(stored) &&
         !protection->Unprotect(stored).has_value();
}

void StoreSettingsRows(ClipStore& store, DataProtection* protection, const OptionsChoices& c,
                       const OptionsTargets& targets, QStringList& problems) {
  store.SetSetting("CommentFont", c.CommentFont);
  store.SetSetting("ClipListFont", c.ClipListFont);
  store.SetSetting("CatFont", c.CatFont);
  store.SetSetting("DefFont", c.DefFont);
  store.SetSetting("CommentSize", c.CommentSize);
  store.SetSetting("DefSize", c.DefSize);
  store.SetSetting("SizeClipListFont", c.SizeClipListFont);
  store.SetSetting("SizeCatFont", c.SizeCatFont);
  store.SetSetting("WavFile", c.WavFile);
  store.SetSetting("NumClips", c.NumClips);
  store.SetSetting("NumBaks", c.NumBaks);
  store.SetSetting("DblClick", QString::number(c.DblClick));
  store.SetSetting("email", c.email);
  store.SetSetting("smtpserver", c.smtpserver);
  store.SetSetting("smtpuser", c.smtpuser);
  const bool keep_stored_password =
      c.smtppass.isEmpty() && PasswordUnknownThisRun(store, protection);
  if (!keep_stored_password && !StoreSmtpPassword(store, protection, c.smtppass)) {
    problems.append(kPasswordNotProtected);
  }
  store.SetSetting("delicious", c.delicious);
  store.SetSetting("livespelling", c.livespelling ? "-1" : "0");
  store.SetSetting("StartMin", Flag(c.StartMin));
  // Stored as chosen; set back to "0" after the commit when the autostart
  // entry cannot be written.
  store.SetSetting("WinStart", Flag(c.WinStart));
  store.SetSetting("CloseButton", Flag(c.CloseButton));
  store.SetSetting("PlayWav", Flag(c.PlayWav));
  store.SetSetting("IgnoreText", Flag(c.IgnoreText));
  store.SetSetting("IgnoreImage", Flag(c.IgnoreImage));
  store.SetSetting("PastePicker", Flag(c.PastePicker));
  store.SetSetting("ShowTrash", Flag(c.ShowTrash));
  store.SetSetting("PPickerHK", c.PPickerHK);
  store.SetSetting("TextSize", c.TextSize);
  store.SetSetting("ImageSize", c.ImageSize);
  StorePurgeOption(store, targets.default_category_id, c.default_purge);
  StorePurgeOption(store, targets.trash_id, c.trash_purge);
  store.SetSetting("DisableURLs", c.links_enabled ? "0" : "1");
  store.SetSetting("Backup", Flag(c.Backup));
  store.SetSetting("URLLaunch", QString::number(c.URLLaunch));
  store.SetSetting("URLColor", QString::number(c.URLColor));
  store.SetSetting("AutoExpand", TrueFalse(c.AutoExpand));
  store.SetSetting("ExpandOnStart", TrueFalse(c.ExpandOnStart));
  store.SetSetting("AltIE", c.alt_ie ? c.AltIE : QString());
  store.SetSetting("IgnoreHDROPS", Flag(c.IgnoreHDROPS));
  store.SetSetting("ImageScale", QString::number(c.ImageScale));
  store.SetSetting("PasteNext", Flag(c.PasteNext));
  store.SetSetting("PasteNextHK", c.PasteNextHK);
  store.SetSetting("PastePrev", Flag(c.PastePrev));
  store.SetSetting("PastePrevHK", c.PastePrevHK);
  store.SetSetting("OpenSW", Flag(c.OpenSW));
  store.SetSetting("OpenSWHK", c.OpenSWHK);
}

}  // namespace

OptionsChoices ReadOptionsChoices(const ClipStore& store, const Settings& settings,
                                  const Registry& registry, qint64 default_category_id,
                                  qint64 trash_id) {
  OptionsChoices c;
  c.NumClips = QString::number(settings.NumClips);
  c.PastePicker = settings.PastePicker == "1";
  c.PPickerHK = store.GetSetting("PPickerHK");
  c.ShowTrash = settings.ShowTrash == "1";
  c.DblClick = settings.DblClick;
  c.PlayWav = settings.PlayWav == "1";
  c.WavFile = settings.WavFile;
  c.StartMin = settings.StartMin == "1";
  c.WinStart = settings.WinStart == "1";
  c.CloseButton = settings.CloseButton == "1";
  c.Backup = settings.Backup == "1";
  c.NumBaks = QString::number(settings.NumBaks);
  c.IgnoreHDROPS = settings.IgnoreHDROPS == "1";
  c.livespelling = settings.LiveSpellingOn();

  c.CommentFont = settings.CommentFont;
  c.CommentSize = QString::number(settings.CommentSize);
  c.DefFont = settings.DefFont;
  c.DefSize = QString::number(settings.DefSize);
  c.ClipListFont = settings.ClipListFont;
  c.SizeClipListFont = QString::number(settings.SizeClipListFont);
  c.CatFont = settings.CatFont;
  c.SizeCatFont = QString::number(settings.SizeCatFont);
  c.links_enabled = settings.LinksShown();
  c.URLColor = settings.URLColor;
  c.AutoExpand = settings.AutoExpandOn();
  c.ExpandOnStart = store.GetSetting("ExpandOnStart") == "True";
  // Read from the registry rather than from `settings`: the dialog may have
  // written it since the settings were loaded.
  c.splash_screen =
      registry.ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kSplashScreenValue)
          .value_or(QString()) != "N";
  c.ImageScale = settings.ImageScale;

  c.OpenSW = store.GetSetting("OpenSW") == "1";
  c.OpenSWHK = store.GetSetting("OpenSWHK");
  c.PasteNext = store.GetSetting("PasteNext") == "1";
  c.PasteNextHK = store.GetSetting("PasteNextHK");
  c.PastePrev = store.GetSetting("PastePrev") == "1";
  c.PastePrevHK = store.GetSetting("PastePrevHK");

  c.URLLaunch = settings.URLLaunch;
  c.alt_ie = !settings.AltIE.isEmpty();
  c.AltIE = settings.AltIE;
  c.email = settings.email;
  c.smtpserver = settings.smtpserver;
  c.smtpuser = settings.smtpuser;
  c.smtppass = settings.smtppass;
  c.delicious = settings.delicious;

  c.IgnoreText = settings.IgnoreText == "1";
  c.TextSize = QString::number(settings.TextSize);
  c.IgnoreImage = settings.IgnoreImage == "1";
  c.ImageSize = QString::number(settings.ImageSize);
  c.default_purge = ReadPurgeOption(store, default_category_id);
  c.trash_purge = ReadPurgeOption(store, trash_id);
  return c;
}

QStringList StoreOptionsChoices(ClipStore& store, Registry& registry, DataProtection* protection,
                                const OptionsChoices& choices, const OptionsTargets& targets) {
  if (const QString refused = ValidateOptionsChoices(choices, nullptr); !refused.isEmpty()) {
    return {refused};
  }
  QStringList problems;
  InTransaction(store, [&] { StoreSettingsRows(store, protection, choices, targets, problems); });

  // A splash switch that cannot be written only keeps the splash as it was.
  registry.WriteString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kSplashScreenValue,
                       choices.splash_screen ? "Y" : "N");
  if (choices.WinStart) {
    if (!registry.WriteString(RegistryRoot::CurrentUser, kRunRegistryKey, kRunRegistryValue,
                              targets.executable_path)) {
      // The tick box then shows what the desktop session will do.
      store.SetSetting("WinStart", "0");
      problems.append(kAutostartNotWritten);
    }
  } else if (!registry.DeleteValue(RegistryRoot::CurrentUser, kRunRegistryKey, kRunRegistryValue)) {
    problems.append(kAutostartNotRemoved);
  }
  return problems;
}

QString ValidateOptionsChoices(const OptionsChoices& choices, QString* field) {
  const auto refuse = [field](const char* name, const char* message) {
    if (field) *field = QString::fromLatin1(name);
    return QString::fromLatin1(message);
  };
  for (const NumberRule& rule : kNumberRules) {
    const QString& text = choices.*rule.member;
    const bool required = rule.required_by && choices.*rule.required_by;
    if (text.isEmpty() && !required) continue;
    if (!IsNumberWithin(text, rule.low, rule.high)) return refuse(rule.field, rule.message);
  }
  if (!PurgeOptionValid(choices.default_purge)) return refuse("default_purge", kPurgeDaysMessage);
  if (!PurgeOptionValid(choices.trash_purge)) return refuse("trash_purge", kPurgeDaysMessage);
  if (field) field->clear();
  return QString();
}

}  // namespace scrapwell
