#pragma once

#include "store/options_choices.h"

namespace scrapwell {

// Every choice of the Options dialog away from its default, so a value that
// is stored under the wrong name, or shown in the wrong control, shows up.
// Tests that need other values (fonts that are not installed, neighbours
// that differ) change them on the copy.
inline OptionsChoices ChoicesAwayFromDefaults() {
  OptionsChoices c;
  c.NumClips = "25";
  c.PastePicker = true;
  c.PPickerHK = "Ctrl+Alt+V";
  c.ShowTrash = true;
  c.DblClick = 2;
  c.PlayWav = true;
  c.WavFile = "/sounds/snap.wav";
  c.StartMin = true;
  c.WinStart = true;
  c.CloseButton = false;
  c.Backup = true;
  c.NumBaks = "7";
  c.IgnoreHDROPS = true;
  c.livespelling = false;
  c.CommentFont = "Courier";
  c.CommentSize = "12";
  c.DefFont = "Times";
  c.DefSize = "14";
  c.ClipListFont = "Helvetica";
  c.SizeClipListFont = "9";
  c.CatFont = "Verdana";
  c.SizeCatFont = "11";
  c.links_enabled = false;
  c.URLColor = 255;
  c.AutoExpand = true;
  c.ExpandOnStart = true;
  c.splash_screen = false;
  c.ImageScale = 2;
  c.OpenSW = true;
  c.OpenSWHK = "Ctrl+Alt+S";
  c.PasteNext = false;
  c.PasteNextHK = "Alt+N";
  c.PastePrev = false;
  c.PastePrevHK = "Alt+P";
  c.URLLaunch = 1;
  c.alt_ie = true;
  c.AltIE = "Firefox";
  c.email = "me@example.org";
  c.smtpserver = "smtp.example.org";
  c.smtpuser = "me";
  c.smtppass = "s3cret";
  c.delicious = "linker";
  c.IgnoreText = true;
  c.TextSize = "4096";
  c.IgnoreImage = true;
  c.ImageSize = "100000";
  c.default_purge = "D00030";
  c.trash_purge = "L00100";
  return c;
}

}  // namespace scrapwell
