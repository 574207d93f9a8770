#pragma once

#include <QString>
#include <functional>

namespace scrapwell {

// The default clipboard size ceiling: the platform's default read limit.
inline constexpr int kDefaultClipboardLimitMB = 64;

class ClipStore;
class DataProtection;
class Registry;

// The user's settings as the running program holds them. Numbers are held as
// integers, everything else as the stored text; member names follow the
// setting names so a reader can find each one in the SETTINGS table.
struct Settings {
  int NumClips = 10;
  int NumBaks = 3;
  int DblClick = 1;
  int CommentSize = 10;
  int DefSize = 10;
  int SizeClipListFont = 8;
  int SizeCatFont = 8;
  QString StartMin = "0";
  QString WinStart = "0";
  QString CloseButton = "1";
  QString CommentFont = "Arial";
  QString DefFont = "Arial";
  QString ClipListFont = "Arial";
  QString CatFont = "Arial";
  QString WavFile;
  QString PlayWav;
  QString IgnoreText;
  int TextSize = 20480;
  QString IgnoreImage;
  int ImageSize = 512000;
  int URLLaunch = 0;
  int URLColor = 16711680;
  QString email;
  QString smtpserver;
  QString smtpuser;
  // The password in clear, in memory only. It is written back to the store
  // only through StoreSmtpPassword, which protects it.
  QString smtppass;
  // The stored "smtppass" could not be unprotected, so it is taken as the
  // clear-text password of an earlier version; it is stored protected at the
  // next save.
  bool smtppass_needs_protection = false;
  QString delicious;
  QString AutoExpand;
  // Start count of this run: the stored count plus one.
  int start_count = 0;
  bool flash_paste = false;
  bool capture_off = false;
  QString WordWrap;
  QString AltIE;
  QString Backup;
  QString DisableURLs;
  QString PastePicker;
  QString ShowTrash;
  QString SplashScreen4;
  int ImageScale = 0;
  QString IgnoreHDROPS = "0";
  int livespelling = -1;
  // The clipboard size ceiling in MiB: of a larger copy only the beginning of
  // its text is kept, and a larger picture, rich text or file list is not
  // stored at all.
  int ClipboardLimitMB = kDefaultClipboardLimitMB;

  bool AutoExpandOn() const { return AutoExpand == "True"; }
  bool WordWrapOn() const { return WordWrap.isEmpty() || WordWrap == "1"; }
  bool LiveSpellingOn() const { return livespelling != 0; }
  bool LinksShown() const { return DisableURLs != "1"; }
  // ClipboardLimitMB in bytes, within 1 MiB and 1 GiB: a limit of nothing
  // would store nothing, and above 1 GiB one copy's text no longer fits the
  // program's strings.
  qint64 ClipboardLimitBytes() const;
};

// How an image clip is shown in the viewer.
enum class ImageScaleMode { ActualSize, ScaleToFit, Stretch };
ImageScaleMode ImageScaleModeOf(int image_scale);

// Points inside LoadSettings where the global hotkeys are (re)registered; the
// order matters because the picker's hotkey is registered before the
// next/previous defaults are written. Either may be empty.
struct SettingsHotkeyHooks {
  std::function<void(const Settings&)> register_paste_picker;
  std::function<void(const Settings&)> register_paste_next_prev_and_show;
};

// Reads every setting into `settings`, in the stored order, writing the
// defaults that must exist in the table. Throws StoreError when a numeric
// setting is not a decimal integer (settings read before it keep their new
// values) or when a write fails. `protection` may be null: the password then
// stays as stored and counts as needing protection.
void LoadSettings(ClipStore& store, const Registry& registry, DataProtection* protection,
                  bool browser_available, Settings& settings,
                  const SettingsHotkeyHooks& hotkeys = {});

// Strict decimal conversion of a stored number: an optional sign and digits,
// nothing else. Throws StoreError with the conversion error text otherwise.
int StrToInt(const QString& text);

// Stores `password` protected. Writes nothing and returns false when it cannot
// be protected, so the clear text never reaches the database.
bool StoreSmtpPassword(ClipStore& store, DataProtection* protection, const QString& password);

// Stores the start count of this run ("&H001E").
void SaveStartCount(ClipStore& store, const Settings& settings);

// Names of settings used in more than one place.
inline constexpr char kClipboardLimitSetting[] = "ClipboardLimitMB";
inline constexpr char kStartCountSetting[] = "&H001E";
inline constexpr char kSmtpPassSetting[] = "smtppass";

}  // namespace scrapwell
