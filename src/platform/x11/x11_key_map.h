#pragma once

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace scrapwell {

// Keysyms this backend names (the values of X11's keysymdef.h).
namespace keysym {
constexpr uint32_t kBackSpace = 0xff08;
constexpr uint32_t kTab = 0xff09;
constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kEscape = 0xff1b;
constexpr uint32_t kHome = 0xff50;
constexpr uint32_t kLeft = 0xff51;
constexpr uint32_t kUp = 0xff52;
constexpr uint32_t kRight = 0xff53;
constexpr uint32_t kDown = 0xff54;
constexpr uint32_t kPrior = 0xff55;
constexpr uint32_t kNext = 0xff56;
constexpr uint32_t kEnd = 0xff57;
constexpr uint32_t kInsert = 0xff63;
constexpr uint32_t kModeSwitch = 0xff7e;
constexpr uint32_t kNumLock = 0xff7f;
constexpr uint32_t kF1 = 0xffbe;
constexpr uint32_t kShiftL = 0xffe1;
constexpr uint32_t kShiftR = 0xffe2;
constexpr uint32_t kControlL = 0xffe3;
constexpr uint32_t kControlR = 0xffe4;
constexpr uint32_t kMetaL = 0xffe7;
constexpr uint32_t kMetaR = 0xffe8;
constexpr uint32_t kAltL = 0xffe9;
constexpr uint32_t kAltR = 0xffea;
constexpr uint32_t kSuperL = 0xffeb;
constexpr uint32_t kSuperR = 0xffec;
constexpr uint32_t kDelete = 0xffff;
constexpr uint32_t kIsoLevel3Shift = 0xfe03;
constexpr uint32_t kEuroSign = 0x20ac;
}  // namespace keysym

// The keysym of a Windows virtual key (the keys HotkeyService lists, plus
// 16 Shift, 17 Ctrl and 18 Alt); 0 for any other.
uint32_t KeysymOfVirtualKey(int virtual_key);
// The keysyms that type `character`, the preferred one first: Latin-1 as
// itself, the rest as Unicode keysyms (0x01000000 + code point) and, for the
// euro sign that layouts carry under its older name, that name too. Line
// breaks, tab and backspace are their keys. Empty for other control
// characters and for values that are no character.
std::vector<uint32_t> KeysymsOfCharacter(char32_t character);
// True for the keysyms of the keys that change what others type: both
// Shift, Ctrl, Alt, Meta and Super keys, AltGr and Mode_switch.
bool IsModifierKeysym(uint32_t keysym);

// The server's keyboard mapping (keycode -> keysyms) and modifier mapping
// (modifier bit -> keycodes), as last loaded.
class X11KeyMap {
 public:
  // Reads both mappings (two round trips). False when the server did not
  // answer; the map is empty then.
  bool Load(xcb_connection_t* c);

  int min_keycode() const { return min_keycode_; }
  int max_keycode() const { return max_keycode_; }
  int keysyms_per_keycode() const { return per_keycode_; }

  // The keysym of `keycode` in `column` of the core mapping (0 plain,
  // 1 Shift); a key that lists only a letter has its capital in column 1.
  uint32_t KeysymAt(int keycode, int column) const;
  // Every keycode that has `keysym` in one of its first `columns` columns,
  // lowest first.
  std::vector<uint8_t> KeycodesOf(uint32_t keysym, int columns) const;
  // The modifier bits (Mod1 = 8 ...) whose keys include one with `keysym`.
  uint16_t ModifierMaskOf(uint32_t keysym) const;
  // The keycodes with no keysym and no modifier role, highest first: keys
  // to lend to characters for a moment.
  std::vector<uint8_t> SpareKeycodes() const;

 private:
  uint32_t Raw(int keycode, int column) const;

  int min_keycode_ = 0;
  int max_keycode_ = -1;
  int per_keycode_ = 0;
  std::vector<uint32_t> keysyms_;
  int per_modifier_ = 0;
  std::vector<uint8_t> modifier_keycodes_;  // 8 x per_modifier_
};

}  // namespace scrapwell
