/*
 * Opens an XCB connection of its own and asks for SubstructureNotify on the root, so the server
 * queues a CreateNotify for each window made as a child of the root from then on. CreatedSizes
 * drains that queue into sizes_ and returns every size gathered since construction; with no
 * connection it returns the list unchanged, which stays empty.
 */
#include "e2e/window_watcher.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace scrapwell::e2e {

WindowWatcher::WindowWatcher(const QString& display) {
  connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    connection_ = nullptr;
    return;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_void_cookie_t cookie =
      xcb_change_window_attributes_checked(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
  if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) std::free(error);
}

WindowWatcher::~WindowWatcher() {
  if (connection_) xcb_disconnect(connection_);
}

QList<QSize> WindowWatcher::CreatedSizes() {
  if (!connection_) return sizes_;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    if ((event->response_type & ~0x80) == XCB_CREATE_NOTIFY) {
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      sizes_.append(QSize(created->width, created->height));
    }
    std::free(event);
  }
  return sizes_;
}

}  // namespace scrapwell::e2e
