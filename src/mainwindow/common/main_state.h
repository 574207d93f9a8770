#pragma once

#include <QtGlobal>

namespace scrapwell {

// State of the main window that its parts read and write. It lives on
// TfrmMain and is handed by reference to the parts that need it;
// re-entrancy (handlers that let waiting events run) is kept in check with
// these flags, never with locks. The capture's own flags are CaptureState.
struct MainState {
  // While set, the clip list and the category tree ignore change notifications
  // (during shutdown and while the search dialog fills the list).
  bool list_quiet = false;
  // Set at start, cleared by the first activation, which finishes start-up.
  bool first_activation = false;
  // The main window is hidden to the tray.
  bool hidden = false;
  bool flash_paste = false;
  // "Rules Enabled": while off, no rule is tried on a new clip. Not stored.
  bool rules_enabled = true;
  bool clip_dragging = false;
  // Row of the clip list whose clip the viewer shows; -1 makes the next row
  // click show its clip anew.
  int last_shown_row = -1;
  bool editor_has_focus = false;
  // The viewer's web browser tab exists.
  bool browser_available = false;
  bool full_pane_view = false;
};

}  // namespace scrapwell
