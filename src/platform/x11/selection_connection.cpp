#include "platform/x11/selection_connection.h"

#include <poll.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdint>

#include "platform/x11/x11_window_system.h"
#include "platform/x11/xcb_connection.h"

namespace scrapwell {

SelectionConnection::SelectionConnection() = default;

SelectionConnection::~SelectionConnection() {
  if (c_) xcb_disconnect(c_);
}

bool SelectionConnection::Open(const QString& display) {
  c_ = ConnectToDisplay(display);
  if (!c_) return false;
  windows_ = std::make_unique<X11WindowSystem>(display);
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c_, &xcb_xfixes_id);
  if (!xfixes || !xfixes->present) return false;
  xfixes_first_event_ = xfixes->first_event;
  XcbPtr<xcb_xfixes_query_version_reply_t> version(
      xcb_xfixes_query_version_reply(c_, xcb_xfixes_query_version(c_, 5, 0), nullptr));
  if (!version) return false;

  screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  // Owner changes are heard on a window of their own: a requestor window
  // may be destroyed to drop a transfer.
  watch_window_ = NewWindow();
  for (xcb_window_t& window : requestors_) window = NewWindow();
  clipboard_ = Atom("CLIPBOARD");
  targets_ = Atom("TARGETS");
  incr_ = Atom("INCR");
  for (int slot = 0; slot < kPropertySlots; ++slot) {
    slots_[slot] = Atom("SCRAPWELL_CLIPBOARD_" + QByteArray::number(slot));
  }
  xcb_xfixes_select_selection_input(c_, watch_window_, clipboard_,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
  xcb_flush(c_);
  return !xcb_connection_has_error(c_);
}

xcb_atom_t SelectionConnection::Atom(const QByteArray& name) {
  auto found = atoms_.constFind(name);
  if (found != atoms_.constEnd()) return *found;
  const xcb_atom_t atom = InternAtom(c_, name);
  atoms_.insert(name, atom);
  return atom;
}

QList<QByteArray> SelectionConnection::AtomNames(const QList<xcb_atom_t>& atoms) {
  QList<xcb_get_atom_name_cookie_t> cookies;
  for (xcb_atom_t atom : atoms) cookies.append(xcb_get_atom_name(c_, atom));
  QList<QByteArray> names;
  for (const auto& cookie : cookies) {
    XcbPtr<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c_, cookie, nullptr));
    if (!reply) continue;
    names.append(QByteArray(xcb_get_atom_name_name(reply.get()),
                            xcb_get_atom_name_name_length(reply.get())));
  }
  return names;
}

bool SelectionConnection::IsOwnerChange(const xcb_generic_event_t* event) const {
  return (event->response_type & 0x7f) == xfixes_first_event_ + XCB_XFIXES_SELECTION_NOTIFY;
}

SelectionConnection::OwnerChange SelectionConnection::NextOwnerChange(const std::atomic<bool>& stop,
                                                                      Clock::time_point deadline) {
  if (!owner_changes_.empty()) {
    OwnerChange change = std::move(owner_changes_.front());
    owner_changes_.pop_front();
    return change;
  }
  Event event =
      WaitFor([this](const xcb_generic_event_t* e) { return IsOwnerChange(e); }, deadline, stop);
  return event ? Noted(std::move(event)) : OwnerChange{};
}

SelectionConnection::Pending SelectionConnection::Request(xcb_atom_t target, xcb_timestamp_t time,
                                                          bool aside) {
  const Pending pending{requestors_[aside ? 1 : 0], target, slots_[next_slot_++ % kPropertySlots],
                        time};
  xcb_delete_property(c_, pending.requestor, pending.property);
  xcb_convert_selection(c_, pending.requestor, clipboard_, target, pending.property, time);
  return pending;
}

SelectionConnection::Conversion SelectionConnection::Finish(const Pending& pending,
                                                            const Limit& limit,
                                                            std::chrono::milliseconds wait,
                                                            Clock::time_point deadline,
                                                            const std::atomic<bool>& stop) {
  Conversion result;
  const xcb_atom_t target = pending.target;
  const xcb_atom_t property = pending.property;
  xcb_flush(c_);
  auto step_deadline = [&] { return std::min(Clock::now() + wait, deadline); };
  auto answers = [&](const xcb_generic_event_t* e) {
    const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
    return n->requestor == pending.requestor && n->selection == clipboard_ && n->target == target &&
           n->time == pending.time;
  };
  Event notify;
  for (auto it = answers_.begin(); it != answers_.end(); ++it) {
    if (answers(it->get())) {
      notify = std::move(*it);
      answers_.erase(it);
      break;
    }
  }
  if (!notify) {
    notify = WaitFor(
        [&](const xcb_generic_event_t* e) {
          return (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY && answers(e);
        },
        step_deadline(), stop);
  }
  if (!notify) return result;
  const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get());
  if (n->property == XCB_NONE) {
    result.outcome = Outcome::Refused;
    return result;
  }
  // One byte more than the limit tells data above it from data at it. Not
  // deleted as it is read: for INCR the deletion asks for the first chunk,
  // which is not wanted when the header tells the data is too large.
  XcbPtr<xcb_get_property_reply_t> reply =
      ReadProperty(pending.requestor, property, limit.bytes + 1, /*remove=*/false);
  if (!reply) {
    result.outcome = Outcome::Refused;
    return result;
  }
  result.type = reply->type;
  if (reply->type != incr_) {
    xcb_delete_property(c_, pending.requestor, property);
    xcb_flush(c_);
    result.data = PropertyValue(reply.get());
    if (reply->bytes_after == 0 && result.data.size() <= limit.bytes) {
      result.outcome = Outcome::Ok;
      return result;
    }
    return AboveLimit(std::move(result), limit);
  }
  // INCR: the header holds a lower bound of the size. Deleting the property
  // (once: a second deletion could throw a chunk away) asks for the first
  // chunk; an empty chunk ends the transfer.
  const qint64 lower_bound =
      xcb_get_property_value_length(reply.get()) >= 4
          ? *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()))
          : 0;
  if (lower_bound > limit.bytes && !limit.cut_text) {
    Abandon(pending);
    result.outcome = Outcome::TooLarge;
    return result;
  }
  result.data.reserve(std::min(lower_bound, limit.bytes + 1));
  xcb_delete_property(c_, pending.requestor, property);
  xcb_flush(c_);
  for (;;) {
    Event chunk = WaitFor(
        [&](const xcb_generic_event_t* e) {
          if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
          const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
          return p->window == pending.requestor && p->atom == property &&
                 p->state == XCB_PROPERTY_NEW_VALUE;
        },
        step_deadline(), stop);
    if (!chunk) {
      // Timed out in the middle: nothing half-read is kept.
      Abandon(pending);
      result.data.clear();
      return result;
    }
    XcbPtr<xcb_get_property_reply_t> part =
        ReadProperty(pending.requestor, property, limit.bytes + 1 - result.data.size());
    if (!part) {
      Abandon(pending);
      result.data.clear();
      return result;
    }
    result.type = part->type;
    if (xcb_get_property_value_length(part.get()) == 0 && part->bytes_after == 0) break;
    result.data += PropertyValue(part.get());
    if (part->bytes_after > 0 || result.data.size() > limit.bytes) {
      Abandon(pending);
      return AboveLimit(std::move(result), limit);
    }
  }
  result.outcome = Outcome::Ok;
  return result;
}

SelectionConnection::Conversion SelectionConnection::Convert(
    xcb_atom_t target, xcb_timestamp_t time, const Limit& limit, std::chrono::milliseconds wait,
    Clock::time_point deadline, const std::atomic<bool>& stop) {
  return Finish(Request(target, time), limit, wait, deadline, stop);
}

xcb_window_t SelectionConnection::NewWindow() {
  const xcb_window_t window = xcb_generate_id(c_);
  const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, screen_->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                    XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  return window;
}

// Drops the INCR transfer of `pending`: X11 has no message for it, but an
// owner stops sending when the requestor's window is gone (its next chunk
// fails, or it never hears of a deletion again). The window's role goes to
// a new one, so a late chunk can never land in a later request.
void SelectionConnection::Abandon(const Pending& pending) {
  for (xcb_window_t& window : requestors_) {
    if (window != pending.requestor) continue;
    xcb_destroy_window(c_, window);
    window = NewWindow();
  }
  xcb_flush(c_);
}

// The data read of a target above the limit: its beginning when it is a
// text, else nothing.
SelectionConnection::Conversion SelectionConnection::AboveLimit(Conversion result,
                                                                const Limit& limit) {
  if (!limit.cut_text) {
    result.data.clear();
    result.outcome = Outcome::TooLarge;
    return result;
  }
  // Not squeezed: that would copy megabytes to give back a few bytes.
  result.data.truncate(limit.latin1 ? limit.bytes : Utf8CutLength(result.data, limit.bytes));
  result.cut = true;
  result.outcome = Outcome::Ok;
  return result;
}

// Reads at most about `max_bytes` of the property; bytes_after in the
// reply tells what is left. With `remove`, the property is deleted when it
// was read to its end.
XcbPtr<xcb_get_property_reply_t> SelectionConnection::ReadProperty(xcb_window_t window,
                                                                   xcb_atom_t property,
                                                                   qint64 max_bytes, bool remove) {
  // Lengths are counted in 32-bit units.
  const auto units = static_cast<uint32_t>(std::min<qint64>((max_bytes + 3) / 4, UINT32_MAX / 4));
  return XcbPtr<xcb_get_property_reply_t>(xcb_get_property_reply(
      c_, xcb_get_property(c_, remove, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, units),
      nullptr));
}

// The change with the window in front now, as close to the change as
// the fetcher hears of it: the user may switch windows while a large copy
// is fetched. Read on a connection of its own, which only ever talks to
// the X server.
SelectionConnection::OwnerChange SelectionConnection::Noted(Event event) const {
  OwnerChange change;
  change.event = std::move(event);
  if (windows_ && windows_->connected()) {
    change.foreground = windows_->ForegroundWindow();
    if (change.foreground != 0) change.foreground_title = windows_->WindowText(change.foreground);
  }
  return change;
}

QByteArray SelectionConnection::PropertyValue(xcb_get_property_reply_t* reply) {
  return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                    xcb_get_property_value_length(reply));
}

// Returns the first event that `match` accepts, or null at the deadline.
// Owner changes that come meanwhile are kept for later, in order; other
// events (stale answers, our own property deletions) are dropped.
SelectionConnection::Event SelectionConnection::WaitFor(
    const std::function<bool(const xcb_generic_event_t*)>& match, Clock::time_point deadline,
    const std::atomic<bool>& stop) {
  for (;;) {
    while (Event event{xcb_poll_for_event(c_)}) {
      if (match(event.get())) return event;
      if (IsOwnerChange(event.get())) {
        owner_changes_.push_back(Noted(std::move(event)));
      } else if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                 answers_.size() < kPropertySlots) {
        answers_.push_back(std::move(event));
      }
    }
    if (xcb_connection_has_error(c_) || stop) return nullptr;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return nullptr;
    // Without a deadline the thread sleeps until the X server or a stop
    // request wakes it: an idle program is never woken for nothing.
    const int timeout = deadline == Clock::time_point::max()
                            ? -1
                            : static_cast<int>(std::min<long>(left.count(), 60000));
    pollfd descriptors[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    poll(descriptors, wake_fd >= 0 ? 2 : 1, wake_fd >= 0 ? timeout : std::min(timeout, 100));
  }
}

}  // namespace scrapwell
