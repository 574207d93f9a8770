#pragma once

#include <QString>
#include <QtGlobal>

namespace scrapwell {

// State of the main window that several parts of the program read and write.
// It lives on TfrmMain and is handed by reference to the code that needs it;
// re-entrancy (handlers that let waiting events run) is kept in check with
// these flags, never with locks.
struct MainState {
  // Folder of the clip store and the program's other files, chosen at start.
  QString data_folder;

  // The next clipboard change is the program's own write and is not captured.
  bool self_write = false;
  // A screen capture is being put on the clipboard.
  bool screen_capture = false;
  // Text of the last captured clip, for the duplicate check.
  QString last_captured_text;
  bool capture_on = true;
  bool rules_on = true;
  bool append_mode = false;
  // While set, the clip list and the category tree ignore change notifications
  // (during shutdown and while the search dialog fills the list).
  bool list_quiet = false;
  // Set at start, cleared by the first activation, which finishes start-up.
  bool first_activation = false;
  // The main window is hidden to the tray.
  bool hidden = false;
  bool flash_paste = false;
  // Window that FlashPaste pastes into.
  quint64 flash_paste_target = 0;
  bool clip_dragging = false;
  int last_shown_row = -1;
  bool editor_has_focus = false;
  // The viewer's web browser tab exists.
  bool browser_available = false;
  bool full_pane_view = false;
  // Clipboard change notifications handled in this run.
  int copy_counter = 0;
};

}  // namespace scrapwell
