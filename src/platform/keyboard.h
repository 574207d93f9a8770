#pragma once

#include <optional>

namespace scrapwell {

// Where a character sits on the current keyboard layout (VkKeyScan): the
// key to press and the modifiers it needs.
struct CharacterKey {
  int key = 0;  // a key code of this keyboard, for Keyboard::SendKey
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const CharacterKey&) const = default;
};

// Synthesised keyboard input (keybd_event, VkKeyScan, MapVirtualKey). The
// events go to whichever window has the keyboard focus when they arrive.
//
// X11: XTest on the connection that holds the hotkey grabs, so that freeing a
// grab, the synthesised keys and grabbing again reach the X server in that
// order.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // The key code of a Windows virtual key (HotkeyService lists them; 16
  // Shift, 17 Ctrl and 18 Alt besides): nullopt when this keyboard has none.
  virtual std::optional<int> VirtualKeyCode(int virtual_key) const = 0;
  // Where `character` is on the layout, as it is now: nullopt when no key
  // types it (TypeUnmappedCharacter then does).
  virtual std::optional<CharacterKey> FindCharacter(char32_t character) const = 0;

  // One key event: press (`up` false) or release `key`.
  virtual void SendKey(int key, bool up) = 0;
  // Types a character that no key of the layout types, by lending it a
  // spare key for a moment. False when it cannot be typed.
  virtual bool TypeUnmappedCharacter(char32_t character) = 0;

  // Makes synthesised keys reach the focused window while the user still
  // holds the keys of a hotkey: ends the keyboard grab that the hotkey press
  // started, and releases every modifier key held down (both Shift, Ctrl and
  // Alt keys, AltGr, Super), so that none of them changes what is typed.
  // X11 also releases the other keys held (the hotkey's own key): the press
  // of a key that is still down would be taken for a repeat and lost.
  virtual void ReleaseUserModifiers() = 0;
  // Returns once the X server has handled every event sent so far.
  virtual void Sync() = 0;
};

}  // namespace scrapwell
