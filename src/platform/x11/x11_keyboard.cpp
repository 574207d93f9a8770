#include "platform/x11/x11_keyboard.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/xcb_ptr.h"

namespace scrapwell {
namespace {

// Toolkits (Qt among them) read the new keyboard mapping some time after the
// server announces it: a key newly lent is tapped only after this wait.
// Measured on Xvfb with Qt clients; 50 ms is enough there.
constexpr unsigned long kMappingSettleMs = 50;
// Lent keys go back this long after the last character was lent: by then
// the receiving program has read its key events.
constexpr std::chrono::milliseconds kGiveBackAfter(2000);
// At most this many keys are lent at once; the least recently used one is
// lent anew beyond that.
constexpr size_t kMostLentKeys = 32;

}  // namespace

X11Keyboard::X11Keyboard(X11HotkeyService& hotkeys) : hotkeys_(hotkeys) {
  give_back_.setSingleShot(true);
  give_back_.setInterval(kGiveBackAfter);
  QObject::connect(&give_back_, &QTimer::timeout, [this] { GiveBackLentKeys(); });
}

X11Keyboard::~X11Keyboard() { GiveBackLentKeys(); }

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
  const std::vector<uint32_t> keysyms = KeysymsOfCharacter(character);
  if (!hotkeys_.connection() || keysyms.empty()) return false;
  const uint8_t keycode = Lend(keysyms.front());
  if (keycode == 0) return false;
  SendKey(keycode, false);
  SendKey(keycode, true);
  give_back_.start();
  return true;
}

uint8_t X11Keyboard::Lend(uint32_t keysym) {
  for (auto it = lent_.begin(); it != lent_.end(); ++it) {
    if (it->keysym == keysym) {
      const LentKey key = *it;
      lent_.erase(it);
      lent_.push_back(key);
      return key.keycode;
    }
  }
  xcb_connection_t* c = hotkeys_.connection();
  const X11KeyMap& map = hotkeys_.key_map();
  const int per_keycode = map.keysyms_per_keycode();
  if (per_keycode < 2) return 0;
  uint8_t keycode = 0;
  // The map may not show our own latest changes yet: skip the keys on loan.
  for (uint8_t spare : map.SpareKeycodes()) {
    const bool on_loan = std::any_of(lent_.begin(), lent_.end(),
                                     [&](const LentKey& key) { return key.keycode == spare; });
    if (!on_loan) {
      keycode = spare;
      break;
    }
  }
  if (keycode == 0 || lent_.size() >= kMostLentKeys) {
    if (lent_.empty()) return 0;
    keycode = lent_.front().keycode;
    lent_.pop_front();
  }
  // The character in both the plain and the Shift column, so that a Shift
  // still held does not matter.
  std::vector<xcb_keysym_t> row(static_cast<size_t>(per_keycode), 0);
  row[0] = row[1] = keysym;
  XcbPtr<xcb_generic_error_t> error(xcb_request_check(
      c, xcb_change_keyboard_mapping_checked(c, 1, keycode, static_cast<uint8_t>(per_keycode),
                                             row.data())));
  hotkeys_.DrainSoon();
  if (error) return 0;
  lent_.push_back({keycode, keysym});
  QThread::msleep(kMappingSettleMs);
  return keycode;
}

void X11Keyboard::GiveBackLentKeys() {
  give_back_.stop();
  xcb_connection_t* c = hotkeys_.connection();
  if (!c || lent_.empty()) return;
  const int per_keycode = hotkeys_.key_map().keysyms_per_keycode();
  const std::vector<xcb_keysym_t> empty(static_cast<size_t>(per_keycode), 0);
  for (const LentKey& key : lent_) {
    xcb_change_keyboard_mapping(c, 1, key.keycode, static_cast<uint8_t>(per_keycode),
                                empty.data());
  }
  lent_.clear();
  xcb_flush(c);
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
    // Every key still down, not only the modifiers: the server takes the
    // press of a key that is already down for a repeat and the program
    // under the focus never sees it, so the hotkey's own key (V of
    // Ctrl+Alt+V) would be lost from the Ctrl+V that follows.
    const X11KeyMap& map = hotkeys_.key_map();
    for (int keycode = map.min_keycode(); keycode <= map.max_keycode(); ++keycode) {
      if (keymap->keys[keycode / 8] & (1u << (keycode % 8))) SendKey(keycode, true);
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
