/*
 * Opens an XCB connection of its own to the given display, creates a 300x200 top-level window on
 * the first screen's root, titles it and maps it; disconnecting in the destructor ends the window
 * with its connection.
 */
#include "e2e/foreign_window.h"

#include <xcb/xcb.h>

namespace scrapwell::e2e {

ForeignWindow::ForeignWindow(const QString& display, const QString& title) {
  c_ = xcb_connect(display.toUtf8().constData(), nullptr);
  // On a failed connection the window is never made, so id() reports "0".
  if (xcb_connection_has_error(c_)) return;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  window_ = xcb_generate_id(c_);
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 300, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  SetTitle(title);
  xcb_map_window(c_, window_);
  xcb_flush(c_);
}

ForeignWindow::~ForeignWindow() {
  if (c_) xcb_disconnect(c_);
}

void ForeignWindow::SetTitle(const QString& title) {
  const QByteArray name = title.toUtf8();
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      name.size(), name.constData());
  // Flushed so the new title reaches the server before the caller looks for it.
  xcb_flush(c_);
}

}  // namespace scrapwell::e2e
