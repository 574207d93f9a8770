#include "platform/x11/x11_hotkey_service.h"

#include <xcb/xcb.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "platform/x11/xcb_connection.h"
#include "platform/x11/xcb_ptr.h"

namespace scrapwell {
namespace {

// The key and button state bits of an event; the rest are not modifiers.
constexpr uint16_t kKeyStateMask = 0xff;

}  // namespace

X11HotkeyService::X11HotkeyService(const QString& display, QObject* parent)
    : HotkeyService(parent) {
  c_ = ConnectToDisplay(display);
  if (!c_) return;
  root_ = RootWindowOf(c_);
  map_.Load(c_);
  notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
  DrainSoon();
}

X11HotkeyService::~X11HotkeyService() {
  if (!c_) return;
  for (const Hotkey& hotkey : std::as_const(hotkeys_)) UngrabAll(hotkey.grabs);
  xcb_flush(c_);
  delete notifier_;
  xcb_disconnect(c_);
}

QList<X11HotkeyService::Grab> X11HotkeyService::GrabsFor(unsigned modifiers,
                                                         int virtual_key) const {
  const uint32_t keysym = KeysymOfVirtualKey(virtual_key);
  // Modifier keys alone make no hotkey.
  if (keysym == 0 || IsModifierKeysym(keysym)) return {};
  uint16_t mask = 0;
  if (modifiers & kModShift) mask |= XCB_MOD_MASK_SHIFT;
  if (modifiers & kModControl) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & kModAlt) {
    const uint16_t alt = map_.ModifierMaskOf(keysym::kAltL);
    mask |= alt ? alt : static_cast<uint16_t>(XCB_MOD_MASK_1);
  }
  // X matches a grab's modifiers exactly: the combination must also fire
  // with Caps Lock or Num Lock on, so each lock state gets a grab of its own.
  const uint16_t num_lock = map_.ModifierMaskOf(keysym::kNumLock);
  QList<uint16_t> lock_states{0, XCB_MOD_MASK_LOCK};
  if (num_lock != 0) lock_states += {num_lock, static_cast<uint16_t>(num_lock | XCB_MOD_MASK_LOCK)};
  QList<Grab> grabs;
  for (uint8_t keycode : map_.KeycodesOf(keysym, 2)) {
    for (uint16_t locks : lock_states) {
      grabs.append({keycode, static_cast<uint16_t>(mask | locks)});
    }
  }
  return grabs;
}

bool X11HotkeyService::GrabAll(const QList<Grab>& grabs) { return GrabEach({grabs}).front(); }

QList<bool> X11HotkeyService::GrabEach(const QList<QList<Grab>>& combinations) {
  // The checked form: a grab another client holds fails with BadAccess,
  // which the unchecked form would drop silently. Every request goes out
  // before the first answer is awaited.
  QList<QList<xcb_void_cookie_t>> cookies;
  for (const QList<Grab>& grabs : combinations) {
    QList<xcb_void_cookie_t>& of_combination = cookies.emplace_back();
    for (const Grab& grab : grabs) {
      of_combination.append(xcb_grab_key_checked(c_, 0, root_, grab.modifiers, grab.keycode,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
  }
  QList<bool> granted;
  bool undone = false;
  for (qsizetype c = 0; c < combinations.size(); ++c) {
    QList<Grab> made;
    bool refused = false;
    for (qsizetype i = 0; i < cookies[c].size(); ++i) {
      XcbPtr<xcb_generic_error_t> error(xcb_request_check(c_, cookies[c][i]));
      if (error) {
        refused = true;
      } else {
        made.append(combinations[c][i]);
      }
    }
    if (refused) {
      UngrabAll(made);
      undone = true;
    }
    granted.append(!refused);
  }
  // A refused combination holds no key once Register returns: the round
  // trip makes the server carry out the ungrabs before another program's
  // grab that may follow.
  if (undone) std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  DrainSoon();
  return granted;
}

void X11HotkeyService::UngrabAll(const QList<Grab>& grabs) {
  for (const Grab& grab : grabs) xcb_ungrab_key(c_, grab.keycode, root_, grab.modifiers);
}

bool X11HotkeyService::RefusedHere(int id, unsigned modifiers, int virtual_key) const {
  if (!c_ || hotkeys_.contains(id)) return true;
  // X reports no error when a client grabs what it already holds, and one
  // ungrab would then free both registrations: refuse it here.
  for (const Hotkey& hotkey : std::as_const(hotkeys_)) {
    if (hotkey.modifiers == modifiers && hotkey.virtual_key == virtual_key) return true;
  }
  return false;
}

bool X11HotkeyService::Register(int id, unsigned modifiers, int virtual_key) {
  if (RefusedHere(id, modifiers, virtual_key)) return false;
  const QList<Grab> grabs = GrabsFor(modifiers, virtual_key);
  if (grabs.isEmpty() || !GrabAll(grabs)) return false;
  hotkeys_.insert(id, {modifiers, virtual_key, grabs});
  return true;
}

QList<bool> X11HotkeyService::RegisterAll(const QList<Registration>& registrations) {
  QList<bool> registered(registrations.size(), false);
  // Those asked of the server, by their place in `registrations`. Two of
  // them with one id or one combination: only the first is asked.
  QList<qsizetype> asked;
  QList<QList<Grab>> combinations;
  for (qsizetype i = 0; i < registrations.size(); ++i) {
    const Registration& each = registrations[i];
    if (RefusedHere(each.id, each.modifiers, each.virtual_key)) continue;
    bool repeated = false;
    for (const qsizetype earlier : std::as_const(asked)) {
      const Registration& other = registrations[earlier];
      repeated = repeated || other.id == each.id ||
                 (other.modifiers == each.modifiers && other.virtual_key == each.virtual_key);
    }
    const QList<Grab> grabs = GrabsFor(each.modifiers, each.virtual_key);
    if (repeated || grabs.isEmpty()) continue;
    asked.append(i);
    combinations.append(grabs);
  }
  const QList<bool> granted = GrabEach(combinations);
  for (qsizetype n = 0; n < asked.size(); ++n) {
    if (!granted[n]) continue;
    const Registration& each = registrations[asked[n]];
    hotkeys_.insert(each.id, {each.modifiers, each.virtual_key, combinations[n]});
    registered[asked[n]] = true;
  }
  return registered;
}

void X11HotkeyService::Unregister(int id) {
  const auto found = hotkeys_.constFind(id);
  if (!c_ || found == hotkeys_.constEnd()) return;
  UngrabAll(found->grabs);
  // As with a refusal: once Unregister returns, another program's grab of
  // the combination must not be able to reach the server ahead of the ungrab.
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  hotkeys_.erase(found);
  DrainSoon();
}

void X11HotkeyService::DrainSoon() {
  if (!c_ || drain_posted_) return;
  drain_posted_ = true;
  QTimer::singleShot(0, this, [this] {
    drain_posted_ = false;
    Drain();
  });
}

void X11HotkeyService::Drain() {
  if (!c_) return;
  QPointer<X11HotkeyService> alive(this);
  while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
    XcbPtr<xcb_generic_event_t> owned(event);
    Handle(event);
    if (!alive) return;  // a slot of hotkeyPressed deleted us
  }
  if (xcb_connection_has_error(c_)) notifier_->setEnabled(false);
}

void X11HotkeyService::Handle(const void* generic) {
  const auto* event = static_cast<const xcb_generic_event_t*>(generic);
  switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS: {
      const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
      const Grab pressed{press->detail, static_cast<uint16_t>(press->state & kKeyStateMask)};
      for (auto it = hotkeys_.cbegin(); it != hotkeys_.cend(); ++it) {
        if (it->grabs.contains(pressed)) {
          emit hotkeyPressed(it.key());
          return;
        }
      }
      return;
    }
    case XCB_MAPPING_NOTIFY: {
      const auto* notify = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
      if (notify->request != XCB_MAPPING_POINTER) MappingChanged();
      return;
    }
    default:
      return;  // key releases, and errors of requests nobody checks
  }
}

void X11HotkeyService::MappingChanged() {
  // The keys may have moved to other keycodes, and Num Lock to another
  // modifier bit: grab again wherever the combination now lies.
  map_.Load(c_);
  for (auto it = hotkeys_.begin(); it != hotkeys_.end(); ++it) {
    const QList<Grab> grabs = GrabsFor(it->modifiers, it->virtual_key);
    if (grabs == it->grabs) continue;
    UngrabAll(it->grabs);
    if (!grabs.isEmpty() && GrabAll(grabs)) {
      it->grabs = grabs;
    } else {
      // Taken by another program meanwhile, or the key is gone: the id stays
      // registered and fires again after a later mapping change gives it back.
      it->grabs.clear();
      qWarning("Hotkey %d could not be grabbed again after a keyboard mapping change", it.key());
    }
  }
  xcb_flush(c_);
}

}  // namespace scrapwell
