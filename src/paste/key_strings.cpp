#include "paste/key_strings.h"

#include <QList>
#include <optional>

#include "platform/keyboard.h"

namespace scrapwell {
namespace {

constexpr int kVkShift = 16, kVkCtrl = 17, kVkAlt = 18;
constexpr int kVkEnter = 13, kVkTab = 9;

// The virtual keys of codes 240-249.
constexpr int kNavigationKeys[] = {36, 35, 38, 40, 37, 39, 33, 34, 45, 46};

// Presses and releases keys, keeping count of what is down so that the
// caller can let go of all of it at the end.
class KeySender {
 public:
  explicit KeySender(Keyboard& keyboard) : keyboard_(keyboard) {}
  ~KeySender() { ReleaseAll(); }

  void Down(int key) {
    keyboard_.SendKey(key, false);
    down_.append(key);
  }
  void Up(int key) {
    keyboard_.SendKey(key, true);
    down_.removeAll(key);
  }
  void Tap(int key) {
    Down(key);
    Up(key);
  }
  std::optional<int> Virtual(int virtual_key) const {
    return keyboard_.VirtualKeyCode(virtual_key);
  }
  void TapVirtual(int virtual_key) {
    if (const std::optional<int> key = Virtual(virtual_key)) Tap(*key);
  }
  // Types `c` with the modifiers the layout needs for it, unless the key
  // string holds modifiers of its own.
  void TypeCharacter(char32_t c, bool modifiers_held) {
    const std::optional<CharacterKey> found = keyboard_.FindCharacter(c);
    if (!found) {
      keyboard_.TypeUnmappedCharacter(c);
      return;
    }
    QList<int> pressed;
    if (!modifiers_held) {
      const std::pair<bool, int> needed[] = {
          {found->shift, kVkShift}, {found->ctrl, kVkCtrl}, {found->alt, kVkAlt}};
      for (const auto& [needs, virtual_key] : needed) {
        if (!needs) continue;
        if (const std::optional<int> key = Virtual(virtual_key)) {
          Down(*key);
          pressed.prepend(*key);  // released in the opposite order
        }
      }
    }
    Tap(found->key);
    for (const int key : pressed) Up(key);
  }
  void ReleaseAll() {
    while (!down_.isEmpty()) Up(down_.last());
  }

 private:
  Keyboard& keyboard_;
  QList<int> down_;
};

// The characters of `text`, a surrogate pair as one.
template <typename Each>
void ForEachCharacter(QStringView text, Each each) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      each(QChar::surrogateToUcs4(c, text[i + 1]));
      ++i;
    } else {
      each(char32_t(c.unicode()));
    }
  }
}

}  // namespace

void SendKeyString(Keyboard& keyboard, QStringView keys) {
  KeySender sender(keyboard);
  bool modifiers_held = false;
  ForEachCharacter(keys, [&](char32_t c) {
    if (c >= kShiftDown && c <= kAltUp) {
      const int virtual_key = c <= kShiftUp ? kVkShift : c <= kCtrlUp ? kVkCtrl : kVkAlt;
      const bool down = (c - kShiftDown) % 2 == 0;
      if (const std::optional<int> key = sender.Virtual(virtual_key)) {
        if (down) {
          sender.Down(*key);
        } else {
          sender.Up(*key);
        }
      }
      modifiers_held = down;
    } else if (c >= 240 && c <= 249) {
      sender.TapVirtual(kNavigationKeys[c - 240]);
    } else if (c >= 228 && c <= 239) {
      sender.TapVirtual(int(c) - 116);
    } else if (c < 32) {
      // A line feed has no key of its own.
      sender.TapVirtual(int(c));
    } else {
      sender.TypeCharacter(c, modifiers_held);
    }
  });
}

void TypeText(Keyboard& keyboard, QStringView text) {
  KeySender sender(keyboard);
  bool after_return = false;
  ForEachCharacter(text, [&](char32_t c) {
    const bool line_feed_of_crlf = after_return && c == '\n';
    after_return = c == '\r';
    if (line_feed_of_crlf) return;
    if (c == '\r' || c == '\n') {
      sender.TapVirtual(kVkEnter);
    } else if (c == '\t') {
      sender.TapVirtual(kVkTab);
    } else if (c >= 32 && c != 0x7F) {
      sender.TypeCharacter(c, /*modifiers_held=*/false);
    }
  });
}

}  // namespace scrapwell
