#pragma once

#include <QRect>
#include <chrono>
#include <optional>

#include "platform/window_id.h"

namespace scrapwell {

// Where the text caret of another program's window is (Windows: the caret of
// the window's thread, GetGUIThreadInfo). X11 has no caret of its own: the
// program is asked through the accessibility bus (AT-SPI), which GTK programs
// and Qt programs with accessibility on answer; many programs (xterm) never
// do.
class CaretLocator {
 public:
  virtual ~CaretLocator() = default;

  // The caret of the focused text in `window` in screen coordinates (its
  // height is the line's); nullopt when the program does not tell, has no
  // focused text, or does not answer within `budget`. Never waits longer
  // than `budget`.
  virtual std::optional<QRect> CaretRect(WindowId window, std::chrono::milliseconds budget) = 0;

  // Makes, without waiting for it, what the first question would otherwise
  // make (connections to the bus), so that the first question is answered
  // within its budget too.
  virtual void Prepare() {}
};

}  // namespace scrapwell
