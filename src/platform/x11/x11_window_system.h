#pragma once

#include <QByteArray>
#include <QMap>

#include "platform/window_system.h"

struct xcb_connection_t;

namespace scrapwell {

// Windows as the X server and the window manager (EWMH) describe them, on a
// connection of our own. Every call is a round trip to the X server only,
// never to another program, so none of them can hang on a busy client.
// See WindowSystem for the mapping of each call.
class X11WindowSystem : public WindowSystem {
 public:
  // `display` empty: $DISPLAY.
  explicit X11WindowSystem(const QString& display = QString());
  ~X11WindowSystem() override;
  X11WindowSystem(const X11WindowSystem&) = delete;
  X11WindowSystem& operator=(const X11WindowSystem&) = delete;

  bool connected() const { return c_ != nullptr; }

  WindowId ForegroundWindow() const override;
  QString WindowText(WindowId window) const override;
  QString ClassName(WindowId window) const override;
  QString ProcessExecutable(WindowId window) const override;
  bool IsOwnWindow(WindowId window) const override;
  bool IsDockOrDesktop(WindowId window) const override;
  QRect WindowRect(WindowId window) const override;
  QList<WindowId> TopLevelWindows() const override;
  QList<WindowId> ChildWindows(WindowId parent) const override;
  bool IsVisible(WindowId window) const override;
  bool Activate(WindowId window,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(500)) override;

  // The process that made `window`: 0 when unknown or the window belongs to
  // a client on another machine. (The accessibility bus names programs by
  // their process.)
  qint64 ProcessId(WindowId window) const;

 private:
  struct Property {
    bool exists = false;
    quint32 type = 0;
    QByteArray value;
  };
  quint32 Atom(const char* name) const;
  Property Read(WindowId window, quint32 property) const;
  QList<WindowId> Children(WindowId window) const;  // bottom to top
  WindowId TopLevelOf(WindowId window) const;
  // True when an EWMH window manager runs (_NET_SUPPORTING_WM_CHECK).
  bool HasWindowManager() const;
  // The window is the foreground window and the input focus is on it or on
  // one of its subwindows.
  bool IsActive(WindowId window) const;

  xcb_connection_t* c_ = nullptr;
  quint32 root_ = 0;
  mutable QMap<QByteArray, quint32> atoms_;
};

}  // namespace scrapwell
