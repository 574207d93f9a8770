#include "platform/x11/x11_keyboard.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QThread>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/x11/x11_hotkey_service.h"

namespace scrapwell {
namespace {

struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// Toolkits (Qt among them) read the new keyboard mapping some time after the
// server announces it; a key tapped sooner, or a mapping undone sooner after
// the tap, is read with the old mapping and the character is lost. Measured
// on Xvfb with Qt clients; 50 ms is enough there.
constexpr unsigned long kMappingSettleMs = 50;

}  // namespace

X11Keyboard::X11Keyboard(X11HotkeyService& hotkeys) : hotkeys_(hotkeys) {}

std::optional<int> X11Keyboard::VirtualKeyCode(int virtual_key) const {
  const std::vector<uint8_t> keycodes =
      hotkeys_.key_map().KeycodesOf(KeysymOfVirtualKey(virtual_key), 2);
  if (keycodes.empty()) return std::nullopt;
  return keycodes.front();
}

std::optional<CharacterKey> X11Keyboard::FindCharacter(char32_t character) const {
  const X11KeyMap& map = hotkeys_.key_map();
  // Only the first two columns: plain and Shift. A character that needs
  // AltGr (a third level) is typed by TypeUnmappedCharacter instead, since
  // CharacterKey cannot say "AltGr".
  for (uint32_t keysym : KeysymsOfCharacter(character)) {
    for (int column = 0; column < 2; ++column) {
      for (int keycode = map.min_keycode(); keycode <= map.max_keycode(); ++keycode) {
        if (map.KeysymAt(keycode, column) == keysym) {
          return CharacterKey{keycode, column == 1, false, false};
        }
      }
    }
  }
  return std::nullopt;
}

void X11Keyboard::SendKey(int key, bool up) {
  xcb_connection_t* c = hotkeys_.connection();
  if (!c || key <= 0 || key > 255) return;
  xcb_test_fake_input(c, up ? XCB_KEY_RELEASE : XCB_KEY_PRESS, static_cast<uint8_t>(key),
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(c);
}

bool X11Keyboard::TypeUnmappedCharacter(char32_t character) {
  xcb_connection_t* c = hotkeys_.connection();
  const std::vector<uint32_t> keysyms = KeysymsOfCharacter(character);
  if (!c || keysyms.empty()) return false;
  const X11KeyMap& map = hotkeys_.key_map();
  const uint8_t spare = map.SpareKeycode();
  const int per_keycode = map.keysyms_per_keycode();
  if (spare == 0 || per_keycode < 2) return false;

  // The character in both the plain and the Shift column, so that a Shift
  // still held does not matter.
  std::vector<xcb_keysym_t> lent(static_cast<size_t>(per_keycode), 0);
  lent[0] = lent[1] = keysyms.front();
  XcbPtr<xcb_generic_error_t> error(xcb_request_check(
      c, xcb_change_keyboard_mapping_checked(c, 1, spare, static_cast<uint8_t>(per_keycode),
                                             lent.data())));
  if (error) {
    hotkeys_.DrainSoon();
    return false;
  }
  QThread::msleep(kMappingSettleMs);
  SendKey(spare, false);
  SendKey(spare, true);
  Sync();
  QThread::msleep(kMappingSettleMs);
  const std::vector<xcb_keysym_t> empty(static_cast<size_t>(per_keycode), 0);
  xcb_change_keyboard_mapping(c, 1, spare, static_cast<uint8_t>(per_keycode), empty.data());
  xcb_flush(c);
  return true;
}

void X11Keyboard::ReleaseUserModifiers() {
  xcb_connection_t* c = hotkeys_.connection();
  if (!c) return;
  // A hotkey press started an active grab of the whole keyboard for this
  // connection, held until the user lets go of the key: until it ends,
  // synthesised keys come back to us instead of reaching the focused window.
  xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  XcbPtr<xcb_query_keymap_reply_t> keymap(
      xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
  if (keymap) {
    const X11KeyMap& map = hotkeys_.key_map();
    for (int keycode = map.min_keycode(); keycode <= map.max_keycode(); ++keycode) {
      const bool down = keymap->keys[keycode / 8] & (1u << (keycode % 8));
      if (down && map.IsModifierKey(keycode)) SendKey(keycode, true);
    }
  }
  xcb_flush(c);
  hotkeys_.DrainSoon();
}

void X11Keyboard::Sync() {
  xcb_connection_t* c = hotkeys_.connection();
  if (!c) return;
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  hotkeys_.DrainSoon();
}

}  // namespace scrapwell
