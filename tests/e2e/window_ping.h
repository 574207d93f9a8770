#pragma once

#include <QString>
#include <chrono>
#include <optional>

struct xcb_connection_t;

namespace scrapwell::e2e {

// Pings a program's window the way a window manager does (_NET_WM_PING):
// the program answers on its GUI thread, so the round trip tells whether its
// window would react to the user now. (Queries such as a window's name are
// answered by the X server and tell nothing about the program.)
class WindowPing {
 public:
  explicit WindowPing(const QString& display);
  ~WindowPing();
  WindowPing(const WindowPing&) = delete;
  WindowPing& operator=(const WindowPing&) = delete;

  // The window lists _NET_WM_PING in its WM_PROTOCOLS, so it promises to
  // answer.
  bool Supported(quint32 window);
  // The time from the ping to its answer; nullopt when none came within
  // `timeout`.
  std::optional<std::chrono::milliseconds> RoundTrip(quint32 window,
                                                     std::chrono::milliseconds timeout);

 private:
  xcb_connection_t* c_ = nullptr;
  quint32 root_ = 0;
  quint32 protocols_ = 0;
  quint32 ping_ = 0;
  // Each ping is told from the others (and from the window manager's own)
  // by the time stamp it carries.
  quint32 next_stamp_ = 0x5C000000;
};

}  // namespace scrapwell::e2e
