#pragma once

#include "e2e/desktop_session.h"

namespace scrapwell::test {

// The private X desktop (Xvfb + openbox) that x11_desktop_main.cpp starts
// before the QApplication; null when it could not be started.
e2e::DesktopSession* Desktop();

}  // namespace scrapwell::test
