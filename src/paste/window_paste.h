#pragma once

#include <QString>

#include "paste/paste_services.h"

namespace scrapwell {

// The first visible window whose title is exactly `title` (case counts),
// looking at each top-level window, topmost first, and then at its
// descendants; 0 when none has it. An empty title matches nothing.
WindowId HandleFromTitle(const WindowSystem& windows, const QString& title);

// Pastes the clipboard into the window titled `title` (a rule's paste
// target): that window is brought to the front, gets Ctrl+V, and the window
// that was in front before gets the front back. Nothing when no window has
// that title; when it cannot be brought to the front nothing is pasted and
// the status bar says so.
void PasteIntoWindow(const PasteServices& services, const QString& title);

}  // namespace scrapwell
