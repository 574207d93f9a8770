#pragma once

#include <cstdint>

namespace scrapwell {

// A window handle: HWND on Windows, the X11 window id on X11. 0 is no window.
using WindowId = std::uint64_t;

}  // namespace scrapwell
