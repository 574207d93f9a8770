#pragma once

#include <QString>

#include "platform/foreground_watcher.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace scrapwell {

// The window in front as the window manager announces it: a change of the
// root window's _NET_ACTIVE_WINDOW, and a change of the title (_NET_WM_NAME,
// WM_NAME) of the window in front, heard on a connection of our own. Nothing
// runs while nothing changes.
class X11ForegroundWatcher : public ForegroundWatcher {
  Q_OBJECT

 public:
  // `display` empty: $DISPLAY.
  explicit X11ForegroundWatcher(const QString& display = QString(), QObject* parent = nullptr);
  ~X11ForegroundWatcher() override;
  X11ForegroundWatcher(const X11ForegroundWatcher&) = delete;
  X11ForegroundWatcher& operator=(const X11ForegroundWatcher&) = delete;

  // False without a display or without a window manager that keeps
  // _NET_ACTIVE_WINDOW.
  bool Watching() const override { return watching_; }

 private:
  // Follows the title of the window now in front (and no longer the one
  // before).
  void FollowActiveWindow();
  void Drain();

  xcb_connection_t* c_ = nullptr;
  quint32 root_ = 0;
  quint32 active_atom_ = 0;
  quint32 net_name_atom_ = 0;
  quint32 followed_ = 0;
  bool watching_ = false;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace scrapwell
