/*
 * Measures whether a program's GUI thread answers _NET_WM_PING, over an XCB connection of its own
 * that lives as long as the object. The constructor connects, resolves the WM_PROTOCOLS and
 * _NET_WM_PING atoms and listens on the root window, where the answers are sent. Supported reads a
 * window's WM_PROTOCOLS list, and RoundTrip sends one ping with a fresh stamp, then reads events
 * until its own answer comes or the deadline passes.
 */
#include "e2e/window_ping.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdlib>
#include <cstring>

namespace scrapwell::e2e {
namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  std::free(reply);
  return atom;
}

}  // namespace

WindowPing::WindowPing(const QString& display) {
  c_ = xcb_connect(display.toUtf8().constData(), nullptr);
  // On a failed connection the atoms stay 0, and RoundTrip returns nullopt at its first check.
  if (xcb_connection_has_error(c_)) return;
  root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  protocols_ = Atom(c_, "WM_PROTOCOLS");
  ping_ = Atom(c_, "_NET_WM_PING");
  // The answer goes to the root window with the masks of a window manager:
  // Qt's with StructureNotify, others' with SubstructureNotify.
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c_);
}

WindowPing::~WindowPing() {
  if (c_) xcb_disconnect(c_);
}

bool WindowPing::Supported(quint32 window) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, window, protocols_, XCB_ATOM_ATOM, 0, 64), nullptr);
  bool listed = false;
  if (reply) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes and each atom takes 4 of them, so 12 bytes hold 3 atoms; at most 64
    // atoms are read.
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i) listed = listed || atoms[i] == ping_;
  }
  std::free(reply);
  return listed;
}

std::optional<std::chrono::milliseconds> WindowPing::RoundTrip(quint32 window,
                                                               std::chrono::milliseconds timeout) {
  if (xcb_connection_has_error(c_)) return std::nullopt;
  const quint32 stamp = next_stamp_++;
  xcb_client_message_event_t ping{};
  ping.response_type = XCB_CLIENT_MESSAGE;
  ping.format = 32;
  ping.window = window;
  ping.type = protocols_;
  ping.data.data32[0] = ping_;
  ping.data.data32[1] = stamp;
  ping.data.data32[2] = window;
  const Clock::time_point sent = Clock::now();
  // With no event mask the message goes to the client that made the window, that is the program,
  // not to a window manager.
  xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
  xcb_flush(c_);
  const Clock::time_point deadline = sent + timeout;
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      bool answer = false;
      // The answer arrives through SendEvent, which sets the 0x80 bit of the type, so that bit is
      // masked off before comparing.
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // Answers to older, timed-out pings carry another stamp and are dropped.
        answer = reply->window == root_ && reply->type == protocols_ &&
                 reply->data.data32[0] == ping_ && reply->data.data32[1] == stamp;
      }
      std::free(event);
      if (answer) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || xcb_connection_has_error(c_)) return std::nullopt;
    pollfd descriptor{xcb_get_file_descriptor(c_), POLLIN, 0};
    poll(&descriptor, 1, static_cast<int>(left.count()));
  }
}

}  // namespace scrapwell::e2e
