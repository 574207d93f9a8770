#pragma once

#include "mainwindow/common/frame_services.h"

class QWidget;

namespace scrapwell {

class StatusPanels;

// The frame's services on the desktop: the status bar's panels, the
// standard message, question, save and input boxes over `window`, and the
// error guard's box for errors.
FrameServices DesktopFrameServices(QWidget& window, StatusPanels& status_panels);

}  // namespace scrapwell
