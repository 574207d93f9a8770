/*
 * Thin helpers over xcb: open a display connection, find the first screen's root window, and
 * intern an atom by name with a blocking round trip.
 */
#include "platform/x11/xcb_connection.h"

#include "platform/x11/xcb_ptr.h"

namespace scrapwell {

xcb_connection_t* ConnectToDisplay(const QString& display) {
  xcb_connection_t* c =
      xcb_connect(display.isEmpty() ? nullptr : display.toLocal8Bit().constData(), nullptr);
  if (!xcb_connection_has_error(c)) return c;
  // xcb_connect hands back a connection in an error state rather than null, so that object is
  // released before null is returned.
  xcb_disconnect(c);
  return nullptr;
}

xcb_window_t RootWindowOf(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t InternAtom(xcb_connection_t* c, const QByteArray& name) {
  XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr));
  return reply ? reply->atom : XCB_NONE;
}

}  // namespace scrapwell
