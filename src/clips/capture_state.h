#pragma once

#include <QString>

namespace scrapwell {

// The capture's switches and the flags it shares with the commands that
// write the clipboard or run beside a capture. One instance lives for the
// program's run and is handed by reference to whoever needs it; re-entrancy
// (handlers that let waiting events run) is kept in check with these flags,
// never with locks.
struct CaptureState {
  // The next clipboard change is the program's own write and is not captured.
  bool self_write = false;
  // A screen capture is being put on the clipboard.
  bool screen_capture = false;
  // Text of the last captured clip, for the duplicate check.
  QString last_captured_text;
  bool capture_on = true;
  bool rules_on = true;
  bool append_mode = false;
  // Clipboard change notifications handled in this run.
  int copy_counter = 0;
};

}  // namespace scrapwell
