/*
 * Finds a visible window by exact title among top-level windows and their children. It then pastes
 * into that window with Ctrl+V through PasteInto and hands the front back to the window that had
 * it.
 */
#include "paste/window_paste.h"

#include "paste/clip_clipboard.h"
#include "paste/key_strings.h"
#include "platform/window_system.h"

namespace scrapwell {
namespace {

// Titles are read as through a buffer of 255 characters.
constexpr int kTitleLength = 254;

bool Matches(const WindowSystem& windows, WindowId window, const QString& title) {
  // Cut to kTitleLength, so only the first 254 characters of a window's title are compared.
  const QString text = windows.WindowText(window).left(kTitleLength);
  return !text.isEmpty() && text == title && windows.IsVisible(window);
}

}  // namespace

WindowId HandleFromTitle(const WindowSystem& windows, const QString& title) {
  if (title.isEmpty()) return 0;
  for (const WindowId top : windows.TopLevelWindows()) {
    if (Matches(windows, top, title)) return top;
    for (const WindowId child : windows.ChildWindows(top)) {
      if (Matches(windows, child, title)) return child;
    }
  }
  return 0;
}

void PasteIntoWindow(const PasteServices& services, const QString& title) {
  const WindowId target = HandleFromTitle(services.windows, title);
  if (target == 0) return;
  // Read before pasting, because PasteInto brings the target to the front.
  const WindowId before = services.windows.ForegroundWindow();
  if (!PasteInto(services, target, kPasteKeys)) {
    if (services.status) {
      services.status(QString("Could not bring \"%1\" to the front: nothing was pasted there.")
                          .arg(title));
    }
    return;
  }
  // Nothing is restored when no window was in front or when the target was already in front.
  if (before != 0 && before != target) services.windows.Activate(before);
}

}  // namespace scrapwell
