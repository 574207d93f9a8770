#pragma once

#include <QTimer>
#include <cstdint>
#include <deque>

#include "platform/keyboard.h"

namespace scrapwell {

class X11HotkeyService;

// Synthesised keys through XTest on the hotkey service's X connection: the
// keyboard grab a hotkey press starts belongs to that connection, and the
// order of ungrabbing, sending and grabbing again is kept by sending all of
// it on one connection. `hotkeys` must outlive the keyboard.
//
// A character the layout lacks is typed on a spare keycode that is given the
// character's keysym. The receiving program reads the new mapping only when
// it gets to the key event, which may be long after the server took it; so a
// lent key keeps its character until no character has been lent for a
// while, and each character gets a key of its own meanwhile.
class X11Keyboard : public Keyboard {
 public:
  explicit X11Keyboard(X11HotkeyService& hotkeys);
  ~X11Keyboard() override;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  std::optional<int> VirtualKeyCode(int virtual_key) const override;
  std::optional<CharacterKey> FindCharacter(char32_t character) const override;
  void SendKey(int key, bool up) override;
  bool TypeUnmappedCharacter(char32_t character) override;
  void ReleaseUserModifiers() override;
  void Sync() override;

 private:
  struct LentKey {
    uint8_t keycode = 0;
    uint32_t keysym = 0;
  };
  // A key for `keysym`: the one already lent to it, else a spare one newly
  // mapped (waiting for the mapping to settle); 0 when none can be had.
  uint8_t Lend(uint32_t keysym);
  void GiveBackLentKeys();

  X11HotkeyService& hotkeys_;
  std::deque<LentKey> lent_;  // least recently used first
  QTimer give_back_;
};

}  // namespace scrapwell
