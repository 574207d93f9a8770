#include "platform/x11/x11_key_map.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/x11/xcb_ptr.h"

namespace scrapwell {
namespace {

// Lower and upper case of a Latin-1 letter keysym; both the keysym itself
// when it has no case.
std::pair<uint32_t, uint32_t> CasePair(uint32_t keysym) {
  if (keysym >= 'a' && keysym <= 'z') return {keysym, keysym - 0x20};
  if (keysym >= 'A' && keysym <= 'Z') return {keysym + 0x20, keysym};
  if (keysym >= 0xe0 && keysym <= 0xfe && keysym != 0xf7) return {keysym, keysym - 0x20};
  if (keysym >= 0xc0 && keysym <= 0xde && keysym != 0xd7) return {keysym + 0x20, keysym};
  return {keysym, keysym};
}

}  // namespace

uint32_t KeysymOfVirtualKey(int virtual_key) {
  if (virtual_key >= 'A' && virtual_key <= 'Z') return virtual_key - 'A' + 'a';
  if (virtual_key >= '0' && virtual_key <= '9') return virtual_key;
  if (virtual_key >= 112 && virtual_key <= 123) return keysym::kF1 + (virtual_key - 112);
  switch (virtual_key) {
    case 8: return keysym::kBackSpace;
    case 9: return keysym::kTab;
    case 13: return keysym::kReturn;
    case 16: return keysym::kShiftL;
    case 17: return keysym::kControlL;
    case 18: return keysym::kAltL;
    case 27: return keysym::kEscape;
    case 32: return ' ';
    case 33: return keysym::kPrior;
    case 34: return keysym::kNext;
    case 35: return keysym::kEnd;
    case 36: return keysym::kHome;
    case 37: return keysym::kLeft;
    case 38: return keysym::kUp;
    case 39: return keysym::kRight;
    case 40: return keysym::kDown;
    case 45: return keysym::kInsert;
    case 46: return keysym::kDelete;
    default: return 0;
  }
}

std::vector<uint32_t> KeysymsOfCharacter(char32_t character) {
  switch (character) {
    case U'\n':
    case U'\r': return {keysym::kReturn};
    case U'\t': return {keysym::kTab};
    case U'\b': return {keysym::kBackSpace};
    default: break;
  }
  if (character < 0x20 || (character >= 0x7f && character < 0xa0)) return {};
  if (character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff)) return {};
  if (character <= 0xff) return {static_cast<uint32_t>(character)};
  std::vector<uint32_t> keysyms{0x01000000u + static_cast<uint32_t>(character)};
  // Layouts that have the euro sign name it by its older keysym.
  if (character == U'€') keysyms.push_back(keysym::kEuroSign);
  return keysyms;
}

bool IsModifierKeysym(uint32_t keysym) {
  switch (keysym) {
    case keysym::kShiftL:
    case keysym::kShiftR:
    case keysym::kControlL:
    case keysym::kControlR:
    case keysym::kAltL:
    case keysym::kAltR:
    case keysym::kMetaL:
    case keysym::kMetaR:
    case keysym::kSuperL:
    case keysym::kSuperR:
    case keysym::kIsoLevel3Shift:
    case keysym::kModeSwitch: return true;
    default: return false;
  }
}

bool X11KeyMap::Load(xcb_connection_t* c) {
  *this = X11KeyMap();
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode;
  const int last = setup->max_keycode;
  XcbPtr<xcb_get_keyboard_mapping_reply_t> keyboard(xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, first, last - first + 1), nullptr));
  XcbPtr<xcb_get_modifier_mapping_reply_t> modifiers(
      xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
  if (!keyboard || !modifiers) return false;
  min_keycode_ = first;
  max_keycode_ = last;
  per_keycode_ = keyboard->keysyms_per_keycode;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
  keysyms_.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(keyboard.get()));
  per_modifier_ = modifiers->keycodes_per_modifier;
  const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(modifiers.get());
  modifier_keycodes_.assign(keycodes,
                            keycodes + xcb_get_modifier_mapping_keycodes_length(modifiers.get()));
  return true;
}

uint32_t X11KeyMap::Raw(int keycode, int column) const {
  if (keycode < min_keycode_ || keycode > max_keycode_ || column < 0 || column >= per_keycode_) {
    return 0;
  }
  const size_t at = static_cast<size_t>(keycode - min_keycode_) * per_keycode_ + column;
  return at < keysyms_.size() ? keysyms_[at] : 0;
}

uint32_t X11KeyMap::KeysymAt(int keycode, int column) const {
  // The core protocol's rule: a key whose second column is empty has the
  // case pair of its first keysym in the first two columns.
  if ((column == 0 || column == 1) && Raw(keycode, 1) == 0) {
    const auto [lower, upper] = CasePair(Raw(keycode, 0));
    return column == 0 ? lower : upper;
  }
  return Raw(keycode, column);
}

std::vector<uint8_t> X11KeyMap::KeycodesOf(uint32_t keysym, int columns) const {
  std::vector<uint8_t> keycodes;
  if (keysym == 0) return keycodes;
  for (int keycode = min_keycode_; keycode <= max_keycode_; ++keycode) {
    for (int column = 0; column < columns; ++column) {
      if (KeysymAt(keycode, column) == keysym) {
        keycodes.push_back(static_cast<uint8_t>(keycode));
        break;
      }
    }
  }
  return keycodes;
}

uint16_t X11KeyMap::ModifierMaskOf(uint32_t keysym) const {
  uint16_t mask = 0;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int i = 0; i < per_modifier_; ++i) {
      const int keycode = modifier_keycodes_[static_cast<size_t>(modifier * per_modifier_ + i)];
      if (keycode != 0 && (KeysymAt(keycode, 0) == keysym || KeysymAt(keycode, 1) == keysym)) {
        mask |= static_cast<uint16_t>(1u << modifier);
      }
    }
  }
  return mask;
}

std::vector<uint8_t> X11KeyMap::SpareKeycodes() const {
  // From the top: the low keycodes are the ones keyboards really have.
  std::vector<uint8_t> spare;
  for (int keycode = max_keycode_; keycode >= min_keycode_; --keycode) {
    bool empty = true;
    for (int column = 0; column < per_keycode_ && empty; ++column) empty = Raw(keycode, column) == 0;
    if (empty && std::find(modifier_keycodes_.begin(), modifier_keycodes_.end(), keycode) ==
                     modifier_keycodes_.end()) {
      spare.push_back(static_cast<uint8_t>(keycode));
    }
  }
  return spare;
}

}  // namespace scrapwell
