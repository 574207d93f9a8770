#pragma once

#include <QList>
#include <QObject>

namespace scrapwell {

// The modifier flags of a system-wide hotkey, as RegisterHotKey takes them.
enum HotkeyModifierFlag : unsigned {
  kModAlt = 1,
  kModControl = 2,
  kModShift = 4,
};

// System-wide hotkeys (RegisterHotKey, UnregisterHotKey, WM_HOTKEY): a key
// combination pressed in any program is reported here, by id, instead of
// reaching that program.
//
// Keys are Windows virtual keys: 'A'-'Z' and '0'-'9' as their characters,
// F1-F12 as 112-123, and 8 Backspace, 9 Tab, 13 Enter, 27 Esc, 32 Space,
// 33 Page Up, 34 Page Down, 35 End, 36 Home, 37-40 Left, Up, Right, Down,
// 45 Insert, 46 Delete.
//
// X11: a passive key grab on the root window for the combination under every
// Lock/NumLock state, acted on at key press only; grabs are made again when
// the keyboard mapping changes.
class HotkeyService : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~HotkeyService() override = default;

  // Registers the combination under `id`. False when it is refused: another
  // program holds it, the key has no key on this keyboard, `id` is already
  // registered, or this program already holds the combination under another
  // id (as Windows refuses a second registration of one combination).
  virtual bool Register(int id, unsigned modifiers, int virtual_key) = 0;
  // Frees the combination of `id`; nothing when `id` is not registered.
  virtual void Unregister(int id) = 0;

  struct Registration {
    int id = 0;
    unsigned modifiers = 0;
    int virtual_key = 0;
  };
  // Register() for each, in order, with the same answers; a backend may ask
  // the system for all of them at once (hundreds of clip hotkeys).
  virtual QList<bool> RegisterAll(const QList<Registration>& registrations) {
    QList<bool> registered;
    for (const Registration& each : registrations) {
      registered.append(Register(each.id, each.modifiers, each.virtual_key));
    }
    return registered;
  }

 signals:
  // The combination registered under `id` was pressed (delivered on the GUI
  // thread).
  void hotkeyPressed(int id);
};

}  // namespace scrapwell
