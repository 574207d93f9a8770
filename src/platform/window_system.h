#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <chrono>

#include "platform/window_id.h"

namespace scrapwell {

// The window manager's view of top-level windows, as far as clipboard capture
// needs it. Windows terms, with the X11 mapping:
//
// - foreground window (GetForegroundWindow): _NET_ACTIVE_WINDOW; without a
//   window manager, the top-level window holding the input focus, else the
//   topmost mapped top-level window.
// - window text (GetWindowText): _NET_WM_NAME (UTF-8), else WM_NAME.
// - class name (GetClassName): the class part of WM_CLASS.
// - process executable (GetWindowThreadProcessId + the first module's file
//   name): /proc/<_NET_WM_PID>/exe.
// - top-level windows in the system's order (EnumWindows, topmost first):
//   _NET_CLIENT_LIST_STACKING reversed; without a window manager the root's
//   children in reverse stacking order.
// - descendants (EnumChildWindows, depth first): the X11 subwindows below the
//   client window. Toolkits draw their controls without own windows, so on X11
//   this list is mostly empty; that is the platform's answer, not an error.
//
// Windows has an invisible "application window" beside the main window; on
// X11 it collapses into the main window, so "the application window" and
// "a popup owned by the application" both mean "a window of this process".
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // 0 when no window is in front.
  virtual WindowId ForegroundWindow() const = 0;
  // Empty when the window has no text or does not exist.
  virtual QString WindowText(WindowId window) const = 0;
  virtual QString ClassName(WindowId window) const = 0;
  // Full path of the executable of the window's process; empty when the
  // process is unknown or cannot be queried.
  virtual QString ProcessExecutable(WindowId window) const = 0;
  // True when the window was made by this process (main window, its dialogs
  // and popups).
  virtual bool IsOwnWindow(WindowId window) const = 0;
  // True for a taskbar, panel or dock and for the desktop itself, which are
  // never a window the user works in (Windows: the class "Shell_TrayWnd";
  // X11: _NET_WM_WINDOW_TYPE DOCK or DESKTOP).
  virtual bool IsDockOrDesktop(WindowId window) const = 0;
  // The window's outer rectangle (frame included where the window manager
  // tells its size) in screen coordinates; empty when the window does not
  // exist.
  virtual QRect WindowRect(WindowId window) const = 0;

  // EnumWindows: all top-level windows, topmost first.
  virtual QList<WindowId> TopLevelWindows() const = 0;
  // EnumChildWindows: all descendants of `parent`, depth first, topmost child
  // first at each level.
  virtual QList<WindowId> ChildWindows(WindowId parent) const = 0;

  // IsWindowVisible: the window is shown, as a window or minimised (X11:
  // mapped, or WM_STATE Normal or Iconic).
  virtual bool IsVisible(WindowId window) const = 0;
  // Makes `window` the active window with the keyboard focus, restoring it
  // first when it is minimised (X11: _NET_ACTIVE_WINDOW, which the window
  // manager carries out when it gets to it). Waits, handling the program's
  // events meanwhile, until the window is active and has the focus, at most
  // `timeout`. False when it did not become so in that time; keys sent then
  // would reach another window.
  virtual bool Activate(WindowId window,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(500)) = 0;
};

}  // namespace scrapwell
