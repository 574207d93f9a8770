#pragma once

#include <QImage>
#include <QRect>

namespace scrapwell {

// A picture of the whole desktop as it was at one moment.
struct ScreenShot {
  // Every monitor, in the desktop's device pixels; null when nothing could
  // be read.
  QImage image;
  // Where the picture lies on the desktop, in the coordinates windows are
  // placed in (the virtual desktop: all monitors, and the gaps between
  // them). With a scale factor above 1 the image has more pixels than this
  // rectangle has points.
  QRect geometry;
};

// Reads what the screen shows: the stand-in for the desktop's own
// screenshot service, so that screen captures can be taken without one and
// tested without a screen.
class ScreenGrabber {
 public:
  virtual ~ScreenGrabber() = default;
  // The whole virtual desktop, every monitor included. A null image when the
  // screen cannot be read (no display, the server refused).
  virtual ScreenShot GrabScreen() = 0;
};

}  // namespace scrapwell
