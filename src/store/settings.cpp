#include "store/settings.h"

#include <algorithm>

#include "platform/data_protection.h"
#include "platform/registry.h"
#include "store/clip_store.h"
#include "store/registry_keys.h"
#include "store/store_error.h"

namespace scrapwell {
namespace {

// A setting that must exist in the table: an empty value is replaced by the
// default, which is stored at once.
QString ReadWritten(ClipStore& store, const QString& name, const QString& default_value) {
  QString value = store.GetSetting(name);
  if (value.isEmpty()) {
    store.SetSetting(name, default_value);
    value = default_value;
  }
  return value;
}

int ReadWrittenNumber(ClipStore& store, const QString& name, const QString& default_value) {
  return StrToInt(ReadWritten(store, name, default_value));
}

// A number whose default lives in memory only.
int ReadNumber(const ClipStore& store, const QString& name, int default_value) {
  const QString value = store.GetSetting(name);
  return value.isEmpty() ? default_value : StrToInt(value);
}

// A switch that is written back on every start, "1" or "0".
bool ReadSwitchWrittenBack(ClipStore& store, const QString& name) {
  const bool on = store.GetSetting(name) == "1";
  store.SetSetting(name, on ? "1" : "0");
  return on;
}

// A cycling hotkey whose switch was never stored is switched on with its
// default key: the pair is written together, so the key that is registered
// is the one the hotkey page of the options shows.
void WriteHotkeyDefault(ClipStore& store, const QString& switch_name, const QString& key_name,
                        const QString& default_key) {
  if (!store.GetSetting(switch_name).isEmpty()) return;
  store.SetSetting(switch_name, "1");
  store.SetSetting(key_name, default_key);
}

void ReadSmtpPassword(const ClipStore& store, DataProtection* protection, Settings& settings) {
  const QString stored = store.GetSetting(kSmtpPassSetting);
  settings.smtppass.clear();
  settings.smtppass_needs_protection = false;
  if (stored.isEmpty()) return;
  std::optional<QString> clear;
  if (protection) clear = protection->Unprotect(stored);
  if (clear) {
    settings.smtppass = *clear;
  } else if (protection && protection->IsProtectedForm(stored)) {
    // Sealed, but the key is not reachable now (the keyring may be locked or
    // not running). The password is unknown for this run; the stored value
    // stays as it is, so a later start can still open it.
  } else {
    // Earlier versions stored the password as it was typed.
    settings.smtppass = stored;
    settings.smtppass_needs_protection = true;
  }
}

}  // namespace

qint64 Settings::ClipboardLimitBytes() const {
  return qint64(std::clamp(ClipboardLimitMB, 1, 1024)) << 20;
}

ImageScaleMode ImageScaleModeOf(int image_scale) {
  if (image_scale == 2) return ImageScaleMode::Stretch;
  if (image_scale == 1) return ImageScaleMode::ScaleToFit;
  return ImageScaleMode::ActualSize;
}

int StrToInt(const QString& text) {
  bool ok = false;
  int value = 0;
  // QString::toInt alone would accept surrounding blanks; a stored number is
  // an optional sign followed by digits and nothing else.
  static const auto is_decimal = [](const QString& t) {
    int start = (t.startsWith('-') || t.startsWith('+')) ? 1 : 0;
    if (t.size() <= start) return false;
    for (int i = start; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
    }
    return true;
  };
  if (is_decimal(text)) value = text.toInt(&ok, 10);
  if (!ok) throw StoreError(0, QString("'%1' is not a valid integer value").arg(text));
  return value;
}

void LoadSettings(ClipStore& store, const Registry& registry, DataProtection* protection,
                  bool browser_available, Settings& s, const SettingsHotkeyHooks& hotkeys) {
  s.NumClips = ReadWrittenNumber(store, "NumClips", "10");
  s.NumBaks = ReadWrittenNumber(store, "NumBaks", "3");
  s.DblClick = ReadWrittenNumber(store, "DblClick", "1");
  s.CommentSize = ReadWrittenNumber(store, "CommentSize", "10");
  s.DefSize = ReadWrittenNumber(store, "DefSize", "10");
  s.SizeClipListFont = ReadWrittenNumber(store, "SizeClipListFont", "8");
  s.SizeCatFont = ReadWrittenNumber(store, "SizeCatFont", "8");
  s.StartMin = ReadWritten(store, "StartMin", "0");
  s.WinStart = ReadWritten(store, "WinStart", "0");
  s.CloseButton = ReadWritten(store, "CloseButton", "1");
  s.CommentFont = ReadWritten(store, "CommentFont", "Arial");
  s.DefFont = ReadWritten(store, "DefFont", "Arial");
  s.ClipListFont = ReadWritten(store, "ClipListFont", "Arial");
  s.CatFont = ReadWritten(store, "CatFont", "Arial");
  s.WavFile = store.GetSetting("WavFile");
  s.PlayWav = store.GetSetting("PlayWav");
  s.IgnoreText = store.GetSetting("IgnoreText");
  s.TextSize = ReadNumber(store, "TextSize", 20480);
  s.IgnoreImage = store.GetSetting("IgnoreImage");
  s.ImageSize = ReadNumber(store, "ImageSize", 512000);
  s.URLLaunch = ReadWrittenNumber(store, "URLLaunch", "0");
  // Links cannot open in a browser tab that does not exist.
  if (!browser_available) s.URLLaunch = 0;
  s.URLColor = ReadWrittenNumber(store, "URLColor", "16711680");
  s.email = store.GetSetting("email");
  s.smtpserver = store.GetSetting("smtpserver");
  s.smtpuser = store.GetSetting("smtpuser");
  ReadSmtpPassword(store, protection, s);
  s.delicious = store.GetSetting("delicious");
  s.AutoExpand = store.GetSetting("AutoExpand");
  // Re-reading the stored count (rather than incrementing the one in memory)
  // keeps a second load in the same run from counting the run twice.
  s.start_count = ReadNumber(store, kStartCountSetting, 0) + 1;
  s.flash_paste = ReadSwitchWrittenBack(store, "FlashPaste");
  s.capture_off = ReadSwitchWrittenBack(store, "CaptureOff");
  s.WordWrap = store.GetSetting("WordWrap");
  s.AltIE = store.GetSetting("AltIE");
  s.Backup = store.GetSetting("Backup");
  s.DisableURLs = store.GetSetting("DisableURLs");
  s.PastePicker = store.GetSetting("PastePicker");
  s.ShowTrash = store.GetSetting("ShowTrash");

  if (hotkeys.register_paste_picker) hotkeys.register_paste_picker(s);

  s.SplashScreen4 =
      registry.ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kSplashScreenValue)
          .value_or(QString());
  s.ImageScale = ReadNumber(store, "ImageScale", 0);
  s.IgnoreHDROPS = store.GetSetting("IgnoreHDROPS");
  if (s.IgnoreHDROPS.isEmpty()) s.IgnoreHDROPS = "0";
  s.livespelling = ReadNumber(store, "livespelling", -1);
  s.ClipboardLimitMB = ReadNumber(store, kClipboardLimitSetting, kDefaultClipboardLimitMB);

  WriteHotkeyDefault(store, "PasteNext", "PasteNextHK", "Alt+Down");
  WriteHotkeyDefault(store, "PastePrev", "PastePrevHK", "Alt+Up");
  if (hotkeys.register_paste_next_prev_and_show) hotkeys.register_paste_next_prev_and_show(s);
}

bool StoreSmtpPassword(ClipStore& store, DataProtection* protection, const QString& password) {
  if (password.isEmpty()) {
    store.SetSetting(kSmtpPassSetting, QString());
    return true;
  }
  if (!protection) return false;
  const QString protected_text = protection->Protect(password);
  if (protected_text.isEmpty()) return false;
  store.SetSetting(kSmtpPassSetting, protected_text);
  return true;
}

void SaveStartCount(ClipStore& store, const Settings& settings) {
  store.SetSetting(kStartCountSetting, QString::number(settings.start_count));
}

}  // namespace scrapwell
