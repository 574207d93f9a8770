#pragma once

#include <QString>
#include <functional>

#include "platform/window_id.h"

namespace scrapwell {

struct CaptureState;
class Clipboard;
class HotkeyRegistry;
class Keyboard;
class WindowSystem;
struct ClipSession;

// What putting clips on the clipboard and pasting them work with; the
// program lends these for its run.
struct PasteServices {
  ClipSession& session;
  CaptureState& state;
  Clipboard& clipboard;
  Keyboard& keyboard;
  WindowSystem& windows;
  HotkeyRegistry& hotkeys;
  // The main window, never a paste target.
  std::function<WindowId()> main_window{};
  // FlashPaste: the window of another program that clips are pasted into
  // as soon as they are put on the clipboard; 0 (or empty) when none.
  std::function<WindowId()> flash_paste_target{};
  // Tells the user something in the status bar.
  std::function<void(const QString&)> status{};
};

}  // namespace scrapwell
