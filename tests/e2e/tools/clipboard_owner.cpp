// A clipboard owner for tests, like the program a user copies from: it owns
// CLIPBOARD and offers several targets at once, as a browser or a word
// processor does.
//
//   clipboard_owner [options] TARGET=TEXT | TARGET=@FILE | TARGET=*BYTES ...
//     --timeout SECONDS   give up ownership and exit after this long (30)
//     --hang              own the clipboard but never answer a request
//     --stall-incr        start INCR transfers but never send a chunk
//     --chunk BYTES       data above this size goes in INCR chunks of this
//                         size (65536; xclip sends about a megabyte)
//     --burst N           own the clipboard N times one after another: texts
//                         "PREFIX1" ... or, with targets given, N times those
//     --prefix TEXT       text prefix for --burst ("text ")
//     --interval MS       --burst: time between two owner changes (50)
//     --after-fetch       --burst: the next change as soon as the previous
//                         one's data (any target but TARGETS) was fetched
//     --window TITLE      also show a top-level window with this title (class
//                         "ClipboardOwner"), as the program in front would
//     --child TEXT        a child window with this text inside that window,
//                         topmost first (repeatable)
//
// TARGET=*BYTES offers BYTES of text made up as it is sent: numbered lines of
// 64 bytes, none of them held in memory, so a copy of hundreds of megabytes
// costs neither this tool nor the test that starts it.
//
// Prints "owned K" when it owns the clipboard for text K (1 without --burst)
// and exits when another client takes the clipboard over or the time is up;
// then "sent N of M" for each INCR transfer it began: what the requestor took.
// Exit status 0, 2 for bad arguments, 3 when it could not own the clipboard.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Data above this size goes in INCR chunks of this size, unless --chunk says.
constexpr size_t kIncrChunk = 64 * 1024;

constexpr size_t kLineBytes = 64;

struct Offer {
  std::string target;
  std::string data;
  // Made-up text of this many bytes instead of `data` (see the usage).
  size_t generated = 0;

  size_t size() const { return generated ? generated : data.size(); }
  std::string Bytes(size_t from, size_t length) const {
    length = std::min(length, size() - from);
    if (!generated) return data.substr(from, length);
    // Written into place, line by line: an owner as quick as xclip.
    const size_t skip = from % kLineBytes;
    std::string out((length + skip + kLineBytes - 1) / kLineBytes * kLineBytes, ' ');
    static const char kTail[] = " of a generated copy";
    for (size_t at = 0, number = from / kLineBytes + 1; at < out.size();
         at += kLineBytes, ++number) {
      char* line = &out[at];
      std::memcpy(line, "line ", 5);
      char digits[24];
      int count = 0;
      for (size_t n = number; n > 0; n /= 10) digits[count++] = char('0' + n % 10);
      for (int i = 0; i < count; ++i) line[5 + i] = digits[count - 1 - i];
      std::memcpy(line + 5 + count, kTail, sizeof(kTail) - 1);
      line[kLineBytes - 1] = '\n';
    }
    return out.substr(skip, length);
  }
};

struct Transfer {  // one INCR transfer in progress
  xcb_window_t requestor;
  xcb_atom_t property;
  xcb_atom_t type;
  Offer offer;  // a copy: a burst replaces the offers as it goes
  size_t sent = 0;
  bool done = false;
};

struct Options {
  std::vector<Offer> offers;
  int timeout_seconds = 30;
  bool hang = false;
  bool stall_incr = false;
  size_t chunk = kIncrChunk;
  int burst = 0;
  std::string prefix = "text ";
  int interval_ms = 50;
  bool after_fetch = false;
  std::string window_title;
  std::vector<std::string> children;
};

class Owner {
 public:
  explicit Owner(Options options) : options_(std::move(options)) {}

  int Run() {
    const int status = Own();
    for (const Transfer& transfer : transfers_) {
      std::printf("sent %zu of %zu\n", transfer.sent, transfer.offer.size());
    }
    std::fflush(stdout);
    return status;
  }

 private:
  int Own() {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) return 3;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    for (xcb_window_t& window : windows_) {
      window = xcb_generate_id(c_);
      const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                        XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    }
    clipboard_ = Atom("CLIPBOARD");
    targets_ = Atom("TARGETS");
    timestamp_ = Atom("TIMESTAMP");
    multiple_ = Atom("MULTIPLE");
    incr_ = Atom("INCR");
    atom_ = Atom("ATOM");
    integer_ = Atom("INTEGER");
    utf8_ = Atom("UTF8_STRING");
    string_ = Atom("STRING");
    stamp_ = Atom("CLIPBOARD_OWNER_STAMP");

    const auto end = Clock::now() + std::chrono::seconds(options_.timeout_seconds);
    if (!options_.window_title.empty()) ShowWindow(screen);
    if (options_.offers.empty() && options_.burst <= 0) {
      Serve(end, false);
      return 0;
    }
    const int count = options_.burst > 0 ? options_.burst : 1;
    const bool burst_texts = options_.burst > 0 && options_.offers.empty();
    for (int item = 1; item <= count; ++item) {
      if (!Acquire(item, burst_texts)) return 3;
      std::printf("owned %d\n", item);
      std::fflush(stdout);
      fetched_ = false;
      if (item == count) break;
      const auto next = options_.after_fetch
                            ? end
                            : Clock::now() + std::chrono::milliseconds(options_.interval_ms);
      if (!Serve(next, /*until_fetched=*/options_.after_fetch)) return 0;
    }
    Serve(end, false);
    return 0;
  }

  xcb_atom_t Atom(const std::string& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, name.size(), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
  }

  void SetName(xcb_window_t window, const std::string& name) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"), utf8_, 8,
                        name.size(), name.data());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, utf8_, 8, name.size(),
                        name.data());
  }

  void ShowWindow(xcb_screen_t* screen) {
    const xcb_window_t window = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    SetName(window, options_.window_title);
    const char wm_class[] = "clipboard_owner\0ClipboardOwner";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof(wm_class), wm_class);
    const uint32_t pid = getpid();
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                        32, 1, &pid);
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE,
                        XCB_ATOM_STRING, 8, std::strlen(host), host);
    // Later siblings stack above earlier ones: create the last child first so
    // the first one given ends up topmost.
    for (auto child = options_.children.rbegin(); child != options_.children.rend(); ++child) {
      const xcb_window_t id = xcb_generate_id(c_);
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, window, 0, 0, 100, 20, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
      if (!child->empty()) SetName(id, *child);
      xcb_map_window(c_, id);
    }
    xcb_map_window(c_, window);
    xcb_flush(c_);
  }

  void SetBurstText(int item) {
    const std::string text = options_.prefix + std::to_string(item);
    options_.offers = {{"UTF8_STRING", text}, {"STRING", text}, {"text/plain;charset=utf-8", text}};
  }

  // A server time stamp: the time of a property change on our own window.
  xcb_timestamp_t ServerTime(xcb_window_t window) {
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, window, stamp_, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(c_);
    for (;;) {
      xcb_generic_event_t* event = xcb_wait_for_event(c_);
      if (!event) return XCB_CURRENT_TIME;
      if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (notify->window == window && notify->atom == stamp_) {
          const xcb_timestamp_t time = notify->time;
          std::free(event);
          return time;
        }
      }
      Handle(event);
      std::free(event);
    }
  }

  // Each text is owned by the other of our two windows, so every text is a
  // new owner to the clipboard's watchers.
  // The previous text is served until the moment the new one takes over.
  bool Acquire(int item, bool burst_text) {
    const xcb_window_t window = windows_[item % 2];
    const xcb_timestamp_t time = ServerTime(window);
    if (burst_text) SetBurstText(item);
    acquired_at_ = time;
    owner_ = window;
    xcb_set_selection_owner(c_, window, clipboard_, time);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr);
    const bool ours = owner && owner->owner == window;
    std::free(owner);
    return ours;
  }

  // Answers requests until `until` (or, with `until_fetched`, until a text
  // was fetched). False when another client took the clipboard.
  bool Serve(Clock::time_point until, bool until_fetched) {
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        Handle(event);
        std::free(event);
      }
      if (lost_ || xcb_connection_has_error(c_)) return false;
      if (until_fetched && fetched_) return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return true;
      xcb_flush(c_);
      pollfd descriptor{xcb_get_file_descriptor(c_), POLLIN, 0};
      poll(&descriptor, 1, static_cast<int>(std::min<long>(left, 100)));
    }
  }

  void Handle(xcb_generic_event_t* event) {
    switch (event->response_type & 0x7f) {
      case XCB_SELECTION_REQUEST:
        if (!options_.hang) Answer(reinterpret_cast<xcb_selection_request_event_t*>(event));
        break;
      case XCB_SELECTION_CLEAR: {
        auto* clear = reinterpret_cast<xcb_selection_clear_event_t*>(event);
        // Losing it to our own other window is the burst going on.
        if (clear->owner == owner_) lost_ = true;
        break;
      }
      case XCB_PROPERTY_NOTIFY:
        ContinueTransfer(reinterpret_cast<xcb_property_notify_event_t*>(event));
        break;
    }
  }

  void Notify(const xcb_selection_request_event_t* request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = property;
    xcb_send_event(c_, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(c_);
  }

  void Answer(const xcb_selection_request_event_t* request) {
    const xcb_atom_t property = request->property == XCB_NONE ? request->target : request->property;
    // A request from before this ownership belongs to an earlier owner.
    const bool stale = request->time != XCB_CURRENT_TIME && request->time < acquired_at_;
    if (stale || request->owner != owner_ || request->target == multiple_) {
      Notify(request, XCB_NONE);
      return;
    }
    if (request->target == targets_) {
      std::vector<xcb_atom_t> atoms = {targets_, timestamp_};
      for (const Offer& offer : options_.offers) atoms.push_back(Atom(offer.target));
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request->requestor, property, atom_, 32,
                          atoms.size(), atoms.data());
      Notify(request, property);
      return;
    }
    if (request->target == timestamp_) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request->requestor, property, integer_, 32, 1,
                          &acquired_at_);
      Notify(request, property);
      return;
    }
    for (const Offer& offer : options_.offers) {
      if (Atom(offer.target) != request->target) continue;
      const xcb_atom_t type = request->target == string_ ? string_ : request->target;
      if (offer.size() > options_.chunk) {
        StartTransfer(request, property, type, offer);
      } else {
        const std::string data = offer.Bytes(0, offer.size());
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request->requestor, property, type, 8,
                            data.size(), data.data());
        Notify(request, property);
        fetched_ = true;
      }
      return;
    }
    Notify(request, XCB_NONE);
  }

  void StartTransfer(const xcb_selection_request_event_t* request, xcb_atom_t property,
                     xcb_atom_t type, const Offer& offer) {
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, request->requestor, XCB_CW_EVENT_MASK, &mask);
    const uint32_t size = std::min<size_t>(offer.size(), UINT32_MAX);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request->requestor, property, incr_, 32, 1,
                        &size);
    transfers_.push_back({request->requestor, property, type, offer});
    Notify(request, property);
  }

  // The requestor deleted the property: it wants the next chunk.
  void ContinueTransfer(const xcb_property_notify_event_t* event) {
    if (event->state != XCB_PROPERTY_DELETE || options_.stall_incr) return;
    for (Transfer& transfer : transfers_) {
      if (transfer.done || transfer.requestor != event->window ||
          transfer.property != event->atom) {
        continue;
      }
      const std::string chunk = transfer.offer.Bytes(transfer.sent, options_.chunk);
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                          transfer.type, 8, chunk.size(), chunk.data());
      const size_t length = chunk.size();
      transfer.sent += length;
      if (length == 0) transfer.done = fetched_ = true;  // the empty chunk ends it
      xcb_flush(c_);
      return;
    }
  }

  Options options_;
  xcb_connection_t* c_ = nullptr;
  xcb_window_t windows_[2] = {};
  xcb_window_t owner_ = 0;
  xcb_timestamp_t acquired_at_ = 0;
  xcb_atom_t clipboard_, targets_, timestamp_, multiple_, incr_, atom_, integer_, utf8_, string_,
      stamp_;
  std::vector<Transfer> transfers_;
  bool lost_ = false;
  bool fetched_ = false;
};

bool ReadFile(const std::string& path, std::string* data) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream out;
  out << file.rdbuf();
  *data = out.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--timeout") {
      options.timeout_seconds = std::atoi(value().c_str());
    } else if (arg == "--hang") {
      options.hang = true;
    } else if (arg == "--stall-incr") {
      options.stall_incr = true;
    } else if (arg == "--chunk") {
      options.chunk = std::strtoull(value().c_str(), nullptr, 10);
      if (options.chunk == 0) options.chunk = kIncrChunk;
    } else if (arg == "--burst") {
      options.burst = std::atoi(value().c_str());
    } else if (arg == "--prefix") {
      options.prefix = value();
    } else if (arg == "--interval") {
      options.interval_ms = std::atoi(value().c_str());
    } else if (arg == "--after-fetch") {
      options.after_fetch = true;
    } else if (arg == "--window") {
      options.window_title = value();
    } else if (arg == "--child") {
      options.children.push_back(value());
    } else if (const size_t equals = arg.find('='); equals != std::string::npos && equals > 0) {
      Offer offer{arg.substr(0, equals), arg.substr(equals + 1)};
      if (!offer.data.empty() && offer.data[0] == '@' &&
          !ReadFile(offer.data.substr(1), &offer.data)) {
        std::fprintf(stderr, "cannot read %s\n", offer.data.c_str() + 1);
        return 2;
      }
      if (!offer.data.empty() && offer.data[0] == '*') {
        offer.generated = std::strtoull(offer.data.c_str() + 1, nullptr, 10);
        offer.data.clear();
        if (offer.generated == 0) {
          std::fprintf(stderr, "no size in %s\n", arg.c_str());
          return 2;
        }
      }
      options.offers.push_back(offer);
    } else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (options.offers.empty() && options.burst <= 0 && options.window_title.empty()) {
    std::fprintf(stderr, "usage: clipboard_owner [options] TARGET=TEXT|TARGET=@FILE ...\n");
    return 2;
  }
  return Owner(std::move(options)).Run();
}
