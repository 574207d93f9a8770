#include "platform/x11/selection_fetcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QMap>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>

#include "platform/clipboard.h"
#include "platform/x11/x11_window_system.h"
#include "platform/x11/xcb_connection.h"
#include "platform/x11/xcb_ptr.h"

namespace scrapwell {
namespace {

using Clock = std::chrono::steady_clock;

using Event = XcbPtr<xcb_generic_event_t>;

// The smallest read limit: an INCR header (a 32-bit size) must fit.
constexpr qint64 kSmallestReadLimit = 4096;
// Replies from a conversion we gave up on may still come; each request uses
// the next of these properties so a late answer cannot mix with a current one.
constexpr int kPropertySlots = 8;

}  // namespace

const QByteArray SelectionFetcher::kSecretHintTarget = "x-kde-passwordManagerHint";

const QList<QByteArray>& SelectionFetcher::HtmlTargets() {
  static const QList<QByteArray> targets = {"text/html", "text/html;charset=utf-8"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::SourceUrlTargets() {
  // Firefox names the page of a copied selection in text/x-moz-url-priv,
  // Chromium-based browsers in chromium/x-source-url.
  static const QList<QByteArray> targets = {"text/x-moz-url-priv", "chromium/x-source-url"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::RichTextTargets() {
  static const QList<QByteArray> targets = {"text/rtf", "application/rtf", "text/richtext"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::TextTargets() {
  static const QList<QByteArray> targets = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
                                            "STRING"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::ImageTargets() {
  static const QList<QByteArray> targets = {
      "image/png",  "image/bmp", "image/x-bmp", "image/x-MS-bmp",         "image/jpeg",
      "image/tiff", "image/gif", "image/webp",  "image/x-portable-pixmap"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::MetafileTargets() {
  static const QList<QByteArray> targets = {"image/x-emf", "image/emf", "application/x-emf",
                                            "image/x-wmf", "image/wmf", "application/x-msmetafile"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::FileListTargets() {
  static const QList<QByteArray> targets = {"text/uri-list", "x-special/gnome-copied-files"};
  return targets;
}

// The X11 side: one connection, one unmapped window that receives the
// conversions, and the events that came while waiting for something else.
class SelectionFetcher::Connection {
 public:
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

  ~Connection() {
    if (c_) xcb_disconnect(c_);
  }

  bool Open(const QString& display) {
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

  xcb_atom_t Atom(const QByteArray& name) {
    auto found = atoms_.constFind(name);
    if (found != atoms_.constEnd()) return *found;
    const xcb_atom_t atom = InternAtom(c_, name);
    atoms_.insert(name, atom);
    return atom;
  }

  QList<QByteArray> AtomNames(const QList<xcb_atom_t>& atoms) {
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

  bool IsOwnerChange(const xcb_generic_event_t* event) const {
    return (event->response_type & 0x7f) == xfixes_first_event_ + XCB_XFIXES_SELECTION_NOTIFY;
  }

  // An owner change and the window that was in front when it came in.
  struct OwnerChange {
    Event event;
    WindowId foreground = 0;
    QString foreground_title{};
  };

  // The next owner change: one kept from an earlier wait, or a new one.
  OwnerChange NextOwnerChange(const std::atomic<bool>& stop, Clock::time_point deadline) {
    if (!owner_changes_.empty()) {
      OwnerChange change = std::move(owner_changes_.front());
      owner_changes_.pop_front();
      return change;
    }
    Event event =
        WaitFor([this](const xcb_generic_event_t* e) { return IsOwnerChange(e); }, deadline, stop);
    return event ? Noted(std::move(event)) : OwnerChange{};
  }

  bool owner_change_waiting() const { return !owner_changes_.empty(); }

  // A conversion asked for but not yet answered.
  struct Pending {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t target = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
  };

  // Asks the CLIPBOARD owner for `target`; Finish() collects the answer.
  // Several requests may be out at once: answers that come for another
  // request are kept until that one is collected. A request made `aside`
  // goes to a window of its own: some owners send the next INCR chunk on any
  // property deletion on the requestor's window, so nothing else may touch
  // the window while its transfer runs.
  Pending Request(xcb_atom_t target, xcb_timestamp_t time, bool aside = false) {
    const Pending pending{requestors_[aside ? 1 : 0], target, slots_[next_slot_++ % kPropertySlots],
                          time};
    xcb_delete_property(c_, pending.requestor, pending.property);
    xcb_convert_selection(c_, pending.requestor, clipboard_, target, pending.property, time);
    return pending;
  }

  // Answers kept for requests of an earlier change are of no use any more.
  void ForgetAnswers() { answers_.clear(); }

  Conversion Convert(xcb_atom_t target, xcb_timestamp_t time, const Limit& limit,
                     std::chrono::milliseconds wait, Clock::time_point deadline,
                     const std::atomic<bool>& stop) {
    return Finish(Request(target, time), limit, wait, deadline, stop);
  }

  // Waits for the answer to `pending`, INCR transfers included, at most
  // `wait` per step and never past `deadline`, and reads at most
  // `limit.bytes` of it.
  Conversion Finish(const Pending& pending, const Limit& limit, std::chrono::milliseconds wait,
                    Clock::time_point deadline, const std::atomic<bool>& stop) {
    Conversion result;
    const xcb_atom_t target = pending.target;
    const xcb_atom_t property = pending.property;
    xcb_flush(c_);
    auto step_deadline = [&] { return std::min(Clock::now() + wait, deadline); };
    auto answers = [&](const xcb_generic_event_t* e) {
      const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
      return n->requestor == pending.requestor && n->selection == clipboard_ &&
             n->target == target && n->time == pending.time;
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

  xcb_atom_t targets_atom() const { return targets_; }

 private:
  xcb_window_t NewWindow() {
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
  void Abandon(const Pending& pending) {
    for (xcb_window_t& window : requestors_) {
      if (window != pending.requestor) continue;
      xcb_destroy_window(c_, window);
      window = NewWindow();
    }
    xcb_flush(c_);
  }

  // The data read of a target above the limit: its beginning when it is a
  // text, else nothing.
  static Conversion AboveLimit(Conversion result, const Limit& limit) {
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
  XcbPtr<xcb_get_property_reply_t> ReadProperty(xcb_window_t window, xcb_atom_t property,
                                                qint64 max_bytes, bool remove = true) {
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
  OwnerChange Noted(Event event) const {
    OwnerChange change;
    change.event = std::move(event);
    if (windows_ && windows_->connected()) {
      change.foreground = windows_->ForegroundWindow();
      if (change.foreground != 0) change.foreground_title = windows_->WindowText(change.foreground);
    }
    return change;
  }

  static QByteArray PropertyValue(xcb_get_property_reply_t* reply) {
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
  }

  // Returns the first event that `match` accepts, or null at the deadline.
  // Owner changes that come meanwhile are kept for later, in order; other
  // events (stale answers, our own property deletions) are dropped.
  Event WaitFor(const std::function<bool(const xcb_generic_event_t*)>& match,
                Clock::time_point deadline, const std::atomic<bool>& stop) {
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

SelectionFetcher::SelectionFetcher(QString display, Timeouts timeouts, SnapshotHandler on_snapshot)
    : display_(std::move(display)), timeouts_(timeouts), on_snapshot_(std::move(on_snapshot)) {}

SelectionFetcher::~SelectionFetcher() {
  stop_ = true;
  if (wake_fd_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  if (wake_fd_ >= 0) close(wake_fd_);
}

void SelectionFetcher::SetReadLimit(qint64 bytes) {
  read_limit_ = std::max(bytes, kSmallestReadLimit);
}

bool SelectionFetcher::Start() {
  if (thread_.joinable()) return true;
  connection_ = std::make_unique<Connection>();
  if (!connection_->Open(display_)) {
    connection_.reset();
    return false;
  }
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  connection_->wake_fd = wake_fd_;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void SelectionFetcher::Run() {
  std::uint32_t sequence = 0;
  Connection& x = *connection_;
  while (!stop_) {
    Connection::OwnerChange owner_change = x.NextOwnerChange(stop_, Clock::time_point::max());
    if (!owner_change.event) continue;
    const auto* change =
        reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(owner_change.event.get());
    // The owner went away (its window closed): the clipboard is empty now,
    // which is no copy worth reporting.
    if (change->owner == XCB_NONE) continue;

    auto snapshot = std::make_shared<ClipboardSnapshot>();
    snapshot->sequence = ++sequence;
    snapshot->owner = change->owner;
    snapshot->foreground = owner_change.foreground;
    snapshot->foreground_title = owner_change.foreground_title;
    // The owner's own acquisition time: a conforming owner answers it, and a
    // later owner refuses it instead of passing its content off as this one's.
    const xcb_timestamp_t time = change->selection_timestamp;
    const Clock::time_point deadline = Clock::now() + timeouts_.change_timeout;
    const qint64 limit_bytes = read_limit_;
    auto limit = [&](const QByteArray& target) {
      const bool text = TextTargets().contains(target);
      return Connection::Limit{limit_bytes, text, text && target == "STRING"};
    };
    auto convert = [&](const QByteArray& target) {
      return x.Convert(x.Atom(target), time, limit(target), timeouts_.wait_timeout, deadline,
                       stop_);
    };

    // Text is what most copies are: it is asked for together with TARGETS,
    // which saves a round trip while a quick next copy may be on its way.
    x.ForgetAnswers();
    const Connection::Pending targets_request = x.Request(x.targets_atom(), time);
    const QByteArray kFirstText = TextTargets().front();
    const Connection::Pending text_request = x.Request(x.Atom(kFirstText), time, /*aside=*/true);
    const Connection::Conversion targets =
        x.Finish(targets_request, limit("TARGETS"), timeouts_.wait_timeout, deadline, stop_);
    std::optional<Connection::Conversion> text;
    auto finish_text = [&] {
      if (!text) {
        text = x.Finish(text_request, limit(kFirstText), timeouts_.wait_timeout, deadline, stop_);
      }
      return *text;
    };
    if (targets.outcome == Connection::Outcome::Ok) {
      QList<xcb_atom_t> atoms;
      for (qsizetype at = 0; at + 4 <= targets.data.size(); at += 4) {
        atoms.append(*reinterpret_cast<const uint32_t*>(targets.data.constData() + at));
      }
      snapshot->targets = x.AtomNames(atoms);
      snapshot->answered = true;
    } else if (targets.outcome == Connection::Outcome::Refused) {
      // An owner without TARGETS: plain text is the one thing to try.
      snapshot->targets = {"UTF8_STRING", "STRING"};
      snapshot->answered = true;
    }

    if (snapshot->answered && snapshot->targets.contains(kSecretHintTarget)) {
      const Connection::Conversion hint = convert(kSecretHintTarget);
      snapshot->secret = hint.outcome == Connection::Outcome::Ok && IsSecretHintValue(hint.data);
      // The text asked for in advance is collected (which deletes it from
      // our window) and dropped.
      if (snapshot->secret && snapshot->targets.contains(kFirstText)) finish_text();
    }
    if (snapshot->answered && !snapshot->secret) {
      for (const QList<QByteArray>* kind :
           {&HtmlTargets(), &SourceUrlTargets(), &RichTextTargets(), &TextTargets(),
            &ImageTargets(), &MetafileTargets(), &FileListTargets()}) {
        for (const QByteArray& target : *kind) {
          if (!snapshot->targets.contains(target)) continue;
          const Connection::Conversion got = target == kFirstText ? finish_text() : convert(target);
          if (got.outcome == Connection::Outcome::Ok) {
            // STRING is Latin-1; everything is kept as UTF-8 from here on.
            snapshot->data.insert(
                target, target == "STRING" ? QString::fromLatin1(got.data).toUtf8() : got.data);
            if (got.cut) snapshot->text_cut = true;
            break;
          }
          // The other targets of a kind hold the same content: as large, or
          // from an owner as slow.
          if (got.outcome != Connection::Outcome::Refused) break;
        }
        if (Clock::now() >= deadline || stop_) break;
      }
      if (snapshot->data.isEmpty() && targets.outcome != Connection::Outcome::Ok) {
        snapshot->answered = false;
      }
    }
    snapshot->superseded = x.owner_change_waiting();
    on_snapshot_(std::move(snapshot));
  }
}

}  // namespace scrapwell
