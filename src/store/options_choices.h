#pragma once

#include <QString>

namespace scrapwell {

// Everything the Options dialog shows and edits, as the user sees it: tick
// boxes as bools, number boxes as the text typed (empty allowed where the
// setting has a default), hotkeys as their stored shortcut text ("Ctrl+V",
// empty for none). Filled from the running settings and the store before the
// dialog opens; what the dialog returns after OK is stored as a whole.
struct OptionsChoices {
  // "General"
  QString NumClips;  // "Show [n] clips in tray menu and PastePicker."
  bool PastePicker = false;
  QString PPickerHK;
  bool ShowTrash = false;
  int DblClick = 1;  // 1 view properties, 2 copy to clipboard
  bool PlayWav = false;
  QString WavFile;
  bool StartMin = false;
  bool WinStart = false;  // start with the desktop session (the autostart entry)
  bool CloseButton = true;
  bool Backup = false;
  QString NumBaks;
  bool IgnoreHDROPS = false;
  bool livespelling = true;

  // "Appearance"
  QString CommentFont;
  QString CommentSize;
  QString DefFont;
  QString DefSize;
  QString ClipListFont;
  QString SizeClipListFont;
  QString CatFont;
  QString SizeCatFont;
  bool links_enabled = true;  // stored inverted as "DisableURLs"
  int URLColor = 16711680;    // 0xBBGGRR, as stored
  bool AutoExpand = false;
  bool ExpandOnStart = false;
  bool splash_screen = true;  // the INI's "SplashScreen4" Y/N
  int ImageScale = 0;         // 0 scroll, 1 scale, 2 stretch

  // "Hotkeys"
  bool OpenSW = false;
  QString OpenSWHK;
  bool PasteNext = false;
  QString PasteNextHK;
  bool PastePrev = false;
  QString PastePrevHK;

  // "Internet"
  int URLLaunch = 0;  // 0 external browser, 1 internal
  bool browser_available = false;  // "Launching URLs" is off without the browser tab
  bool alt_ie = false;
  QString AltIE;
  QString email;
  QString smtpserver;
  QString smtpuser;
  QString smtppass;  // in clear, in memory only
  QString delicious;

  // "Advanced"
  bool IgnoreText = false;
  QString TextSize;
  bool IgnoreImage = false;
  QString ImageSize;
  // The purge options of the default category and of the Trash, whole as
  // stored ("N00000", "D00030", "L00100"): the dialog shows an age option
  // as its ticked box with the days and hands back the value it stands for;
  // an option it has no control for ("L…") comes back unchanged unless the
  // user edited that box.
  QString default_purge;
  QString trash_purge;
  // The folder of the clip database; `data_folder_fixed` (a portable
  // install) keeps it where it is.
  QString data_folder;
  bool data_folder_fixed = false;

  bool operator==(const OptionsChoices&) const = default;
};

}  // namespace scrapwell
