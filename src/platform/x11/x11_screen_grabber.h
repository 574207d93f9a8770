#pragma once

#include "platform/screen_grabber.h"

namespace scrapwell {

// The X desktop's picture, read from the root window: on X11 the root
// window spans every monitor, so one read takes the whole virtual desktop,
// the parts no monitor shows included (they read as black). Needs a
// QGuiApplication on the xcb platform; elsewhere it reads what Qt's
// platform plug-in offers as the screen.
class X11ScreenGrabber : public ScreenGrabber {
 public:
  ScreenShot GrabScreen() override;
};

}  // namespace scrapwell
