#pragma once

#include "platform/keyboard.h"

namespace scrapwell {

class X11HotkeyService;

// Synthesised keys through XTest on the hotkey service's X connection: the
// keyboard grab a hotkey press starts belongs to that connection, and the
// order of ungrabbing, sending and grabbing again is kept by sending all of
// it on one connection. `hotkeys` must outlive the keyboard.
class X11Keyboard : public Keyboard {
 public:
  explicit X11Keyboard(X11HotkeyService& hotkeys);

  std::optional<int> VirtualKeyCode(int virtual_key) const override;
  std::optional<CharacterKey> FindCharacter(char32_t character) const override;
  void SendKey(int key, bool up) override;
  bool TypeUnmappedCharacter(char32_t character) override;
  void ReleaseUserModifiers() override;
  void Sync() override;

 private:
  X11HotkeyService& hotkeys_;
};

}  // namespace scrapwell
