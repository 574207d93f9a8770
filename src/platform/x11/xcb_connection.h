#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>

namespace scrapwell {

// A connection of our own to the X server of `display` (empty: $DISPLAY);
// null when no server answers. The caller disconnects it.
xcb_connection_t* ConnectToDisplay(const QString& display);
// The root window of the connection's first screen.
xcb_window_t RootWindowOf(xcb_connection_t* c);
// The atom named `name`, made when the server has none yet; XCB_NONE when
// the server does not answer.
xcb_atom_t InternAtom(xcb_connection_t* c, const QByteArray& name);

}  // namespace scrapwell
