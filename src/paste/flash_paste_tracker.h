#pragma once

#include <QString>
#include <functional>

#include "platform/window_id.h"

namespace scrapwell {

class WindowSystem;

// Remembers the window of another program that the user last worked in, for
// FlashPaste to paste into. The main window's timer calls Tick() twice a
// second.
class FlashPasteTracker {
 public:
  FlashPasteTracker(const WindowSystem& windows, std::function<WindowId()> main_window);

  enum class TickResult {
    kMainWindowInFront,  // the rest of the tick is skipped too
    kUnchanged,
    kTargetChanged,
  };
  // Looks at the window in front. With FlashPaste on, a window of another
  // program becomes the target; the program's own windows, docks, panels
  // and the desktop never do. The target is kept when FlashPaste goes off.
  TickResult Tick(bool flash_paste_on);

  // The target as last seen; 0 before the first.
  WindowId target() const { return target_; }
  // The target while it is still a window on the desktop; 0 once it has
  // been closed, so that a paste never lands in whatever has the focus now.
  WindowId LiveTarget() const;
  // What the status bar says when the target changes: "FlashPaste : " and
  // the target's title, cut to 255 characters.
  QString StatusText() const;

 private:
  const WindowSystem& windows_;
  std::function<WindowId()> main_window_;
  WindowId target_ = 0;
};

}  // namespace scrapwell
