#include "paste/flash_paste_tracker.h"

#include "platform/window_system.h"

namespace scrapwell {
namespace {

constexpr int kTitleLength = 255;

}  // namespace

FlashPasteTracker::FlashPasteTracker(const WindowSystem& windows,
                                     std::function<WindowId()> main_window)
    : windows_(windows), main_window_(std::move(main_window)) {}

FlashPasteTracker::TickResult FlashPasteTracker::Tick(bool flash_paste_on) {
  const WindowId front = windows_.ForegroundWindow();
  if (front != 0 && main_window_ && front == main_window_()) {
    return TickResult::kMainWindowInFront;
  }
  // The program's dialogs and popups are its own windows (where Windows
  // would name the application window as their owner). A taskbar or the
  // desktop clicked on the way back to a program is never where the user
  // works.
  if (!flash_paste_on || front == 0 || front == target_ || windows_.IsOwnWindow(front) ||
      windows_.IsDockOrDesktop(front)) {
    return TickResult::kUnchanged;
  }
  target_ = front;
  return TickResult::kTargetChanged;
}

WindowId FlashPasteTracker::LiveTarget() const {
  if (target_ == 0 || !windows_.TopLevelWindows().contains(target_)) return 0;
  return target_;
}

QString FlashPasteTracker::StatusText() const {
  return "FlashPaste : " + windows_.WindowText(target_).left(kTitleLength);
}

}  // namespace scrapwell
