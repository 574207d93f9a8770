#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

#include "platform/clipboard.h"
#include "platform/window_id.h"
#include "platform/x11/xcb_ptr.h"

namespace scrapwell {

class X11WindowSystem;

// The X11 side of fetching the CLIPBOARD selection: one xcb connection, an
// unmapped window that hears of owner changes (XFixes), the unmapped windows
// that receive the conversions, and the events that came while waiting for
// something else. Conversions are read whole or in INCR chunks, each wait
// bounded by a deadline and each read by a Limit; a transfer that goes past
// its limit or its deadline is dropped, not left to run.
//
// Threading: Open() runs on the thread that starts the fetcher, before the
// fetching thread exists; from then on the fetching thread is the only one
// that uses the object. `stop` may be set from any thread: the waits see it
// within their next wake-up, at once when `wake_fd` is set.
class SelectionConnection {
 public:
  using Clock = std::chrono::steady_clock;
  using Event = XcbPtr<xcb_generic_event_t>;

  // Readable once a stop is asked for; -1: none, the waits are then cut into
  // short slices instead.
  int wake_fd = -1;

  // TooLarge: the data was above the read limit and the target may not be
  // cut; nothing of it is kept.
  enum class Outcome { Ok, Refused, TimedOut, TooLarge };
  struct Conversion {
    Outcome outcome = Outcome::TimedOut;
    QByteArray data;
    xcb_atom_t type = XCB_NONE;
    // Ok with only the beginning of the data, cut at the read limit.
    bool cut = false;
  };
  // How much of a target to read, and what to do above that.
  struct Limit {
    qint64 bytes = kDefaultClipboardReadLimit;
    // Text keeps its beginning; anything else is refused whole.
    bool cut_text = false;
    // STRING is Latin-1, where every byte is a character.
    bool latin1 = false;
  };
  // An owner change and the window that was in front when it came in.
  struct OwnerChange {
    Event event;
    WindowId foreground = 0;
    QString foreground_title{};
  };
  // A conversion asked for but not yet answered.
  struct Pending {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t target = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
  };

  SelectionConnection();
  ~SelectionConnection();
  SelectionConnection(const SelectionConnection&) = delete;
  SelectionConnection& operator=(const SelectionConnection&) = delete;

  // Connects to `display` (empty: $DISPLAY) and starts listening for owner
  // changes. False when the display cannot be opened or has no XFixes.
  bool Open(const QString& display);

  xcb_atom_t Atom(const QByteArray& name);
  QList<QByteArray> AtomNames(const QList<xcb_atom_t>& atoms);
  xcb_atom_t targets_atom() const { return targets_; }

  bool IsOwnerChange(const xcb_generic_event_t* event) const;
  // The next owner change: one kept from an earlier wait, or a new one. Its
  // event is null when `deadline` or a stop came first.
  OwnerChange NextOwnerChange(const std::atomic<bool>& stop, Clock::time_point deadline);
  bool owner_change_waiting() const { return !owner_changes_.empty(); }

  // Asks the CLIPBOARD owner for `target`; Finish() collects the answer.
  // Several requests may be out at once: answers that come for another
  // request are kept until that one is collected. A request made `aside`
  // goes to a window of its own: some owners send the next INCR chunk on any
  // property deletion on the requestor's window, so nothing else may touch
  // the window while its transfer runs.
  Pending Request(xcb_atom_t target, xcb_timestamp_t time, bool aside = false);
  // Answers kept for requests of an earlier change are of no use any more.
  void ForgetAnswers() { answers_.clear(); }
  // Waits for the answer to `pending`, INCR transfers included, at most
  // `wait` per step and never past `deadline`, and reads at most
  // `limit.bytes` of it.
  Conversion Finish(const Pending& pending, const Limit& limit, std::chrono::milliseconds wait,
                    Clock::time_point deadline, const std::atomic<bool>& stop);
  // Request() and Finish() in one.
  Conversion Convert(xcb_atom_t target, xcb_timestamp_t time, const Limit& limit,
                     std::chrono::milliseconds wait, Clock::time_point deadline,
                     const std::atomic<bool>& stop);

 private:
  // Replies from a conversion we gave up on may still come; each request uses
  // the next of these properties so a late answer cannot mix with a current one.
  static constexpr int kPropertySlots = 8;

  xcb_window_t NewWindow();
  void Abandon(const Pending& pending);
  static Conversion AboveLimit(Conversion result, const Limit& limit);
  XcbPtr<xcb_get_property_reply_t> ReadProperty(xcb_window_t window, xcb_atom_t property,
                                                qint64 max_bytes, bool remove = true);
  OwnerChange Noted(Event event) const;
  static QByteArray PropertyValue(xcb_get_property_reply_t* reply);
  Event WaitFor(const std::function<bool(const xcb_generic_event_t*)>& match,
                Clock::time_point deadline, const std::atomic<bool>& stop);

  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  xcb_window_t watch_window_ = 0;
  // Where conversions are delivered: [0] for most, [1] for a request made
  // aside.
  xcb_window_t requestors_[2] = {};
  uint8_t xfixes_first_event_ = 0;
  xcb_atom_t clipboard_ = XCB_NONE;
  xcb_atom_t targets_ = XCB_NONE;
  xcb_atom_t incr_ = XCB_NONE;
  xcb_atom_t slots_[kPropertySlots] = {};
  unsigned next_slot_ = 0;
  QMap<QByteArray, xcb_atom_t> atoms_;
  std::unique_ptr<X11WindowSystem> windows_;
  std::deque<OwnerChange> owner_changes_;
  std::deque<Event> answers_;
};

}  // namespace scrapwell
