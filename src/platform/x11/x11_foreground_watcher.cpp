#include "platform/x11/x11_foreground_watcher.h"

#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <cstdlib>

#include "platform/x11/xcb_connection.h"
#include "platform/x11/xcb_ptr.h"

namespace scrapwell {

X11ForegroundWatcher::X11ForegroundWatcher(const QString& display, QObject* parent)
    : ForegroundWatcher(parent) {
  c_ = ConnectToDisplay(display);
  if (!c_) return;
  root_ = RootWindowOf(c_);
  active_atom_ = InternAtom(c_, "_NET_ACTIVE_WINDOW");
  net_name_atom_ = InternAtom(c_, "_NET_WM_NAME");
  // Only a window manager that names the window in front can be followed.
  const quint32 supported = InternAtom(c_, "_NET_SUPPORTED");
  XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, root_, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (reply) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) watching_ = watching_ || atoms[i] == active_atom_;
  }
  if (!watching_) return;
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &events);
  FollowActiveWindow();
  xcb_flush(c_);
  notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
}

X11ForegroundWatcher::~X11ForegroundWatcher() {
  if (!c_) return;
  delete notifier_;
  xcb_disconnect(c_);
}

void X11ForegroundWatcher::FollowActiveWindow() {
  XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, root_, active_atom_, XCB_ATOM_WINDOW, 0, 1), nullptr));
  quint32 active = 0;
  if (reply && xcb_get_property_value_length(reply.get()) >= 4) {
    active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  }
  if (active == followed_) return;
  // Another client's window: changing our own event mask on it is ours to
  // do and leaves the other clients' masks alone. A window that is gone
  // makes an error we do not wait for.
  const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
  if (followed_ != 0) xcb_change_window_attributes(c_, followed_, XCB_CW_EVENT_MASK, &none);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  if (active != 0) xcb_change_window_attributes(c_, active, XCB_CW_EVENT_MASK, &events);
  followed_ = active;
}

void X11ForegroundWatcher::Drain() {
  bool changed = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (notify->window == root_ && notify->atom == active_atom_) {
        FollowActiveWindow();
        changed = true;
      } else if (notify->window == followed_ &&
                 (notify->atom == net_name_atom_ || notify->atom == XCB_ATOM_WM_NAME)) {
        changed = true;
      }
    }
    free(event);
  }
  xcb_flush(c_);
  if (changed) emit Changed();
}

}  // namespace scrapwell
