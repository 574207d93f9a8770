#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>

#include "platform/hotkey_service.h"
#include "platform/x11/x11_key_map.h"

struct xcb_connection_t;
class QSocketNotifier;

namespace scrapwell {

// System-wide hotkeys as passive key grabs on the root window, on an X
// connection of our own that the GUI thread reads. X11Keyboard sends its
// synthesised keys on this same connection (see keyboard.h for why).
class X11HotkeyService : public HotkeyService {
  Q_OBJECT

 public:
  // `display` empty: $DISPLAY.
  explicit X11HotkeyService(const QString& display = QString(), QObject* parent = nullptr);
  ~X11HotkeyService() override;
  X11HotkeyService(const X11HotkeyService&) = delete;
  X11HotkeyService& operator=(const X11HotkeyService&) = delete;

  bool connected() const { return c_ != nullptr; }

  bool Register(int id, unsigned modifiers, int virtual_key) override;
  void Unregister(int id) override;
  // Every grab of every registration is sent before any answer is read:
  // one round trip for all of them.
  QList<bool> RegisterAll(const QList<Registration>& registrations) override;

  // For X11Keyboard.
  xcb_connection_t* connection() const { return c_; }
  const X11KeyMap& key_map() const { return map_; }
  // Handles, on the next turn of the event loop, the events that xcb read
  // off the socket while it waited for a reply: the socket notifier never
  // sees those. Call after every request that waits for a reply.
  void DrainSoon();

 private:
  // One grab: a keycode under exact modifier bits (the lock bits included).
  struct Grab {
    uint8_t keycode = 0;
    uint16_t modifiers = 0;
    bool operator==(const Grab&) const = default;
  };
  struct Hotkey {
    unsigned modifiers = 0;
    int virtual_key = 0;
    QList<Grab> grabs;
  };

  // Every grab the combination needs under the current mappings; empty when
  // the keyboard has no such key.
  QList<Grab> GrabsFor(unsigned modifiers, int virtual_key) const;
  // All or nothing: when one grab is refused the ones made are undone.
  bool GrabAll(const QList<Grab>& grabs);
  // GrabAll for several combinations at once, each all or nothing.
  QList<bool> GrabEach(const QList<QList<Grab>>& combinations);
  // Why Register refuses before asking the server; false when it may ask.
  bool RefusedHere(int id, unsigned modifiers, int virtual_key) const;
  void UngrabAll(const QList<Grab>& grabs);
  void Drain();
  void Handle(const void* event);  // an xcb_generic_event_t
  void MappingChanged();

  xcb_connection_t* c_ = nullptr;
  uint32_t root_ = 0;
  X11KeyMap map_;
  QMap<int, Hotkey> hotkeys_;
  QSocketNotifier* notifier_ = nullptr;
  bool drain_posted_ = false;
};

}  // namespace scrapwell
