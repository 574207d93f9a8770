/*
 * Maps characters and virtual-key codes onto a US layout held in memory, keeps the keys held down,
 * and logs each call as a text line for tests to compare.
 */
#include "platform/fake/fake_keyboard.h"

#include <QString>

namespace scrapwell {
namespace {

struct PunctuationKey {
  char32_t plain;
  char32_t shifted;
  int key;
};

// The US layout's punctuation, plain and with Shift.
constexpr PunctuationKey kPunctuation[] = {
    {'1', '!', '1'}, {'2', '@', '2'}, {'3', '#', '3'}, {'4', '$', '4'},  {'5', '%', '5'},
    {'6', '^', '6'}, {'7', '&', '7'}, {'8', '*', '8'}, {'9', '(', '9'},  {'0', ')', '0'},
    {';', ':', 186}, {'=', '+', 187}, {',', '<', 188}, {'-', '_', 189},  {'.', '>', 190},
    {'/', '?', 191}, {'`', '~', 192}, {'[', '{', 219}, {'\\', '|', 220}, {']', '}', 221},
    {'\'', '"', 222},
};

bool IsKnownVirtualKey(int key) {
  // '0'-'9' and 'A'-'Z' are the digit and letter keys. The digits also appear in kPunctuation for
  // their shifted symbols.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return true;
  if (key >= 112 && key <= 123) return true;  // F1-F12
  if (key >= 32 && key <= 40) return true;    // Space, PgUp ... Down
  for (const int known : {8, 9, 13, 16, 17, 18, 27, 45, 46}) {
    if (key == known) return true;
  }
  for (const PunctuationKey& each : kPunctuation) {
    if (each.key == key) return true;
  }
  return false;
}

}  // namespace

std::optional<int> FakeKeyboard::VirtualKeyCode(int virtual_key) const {
  if (!IsKnownVirtualKey(virtual_key)) return std::nullopt;
  return virtual_key;
}

std::optional<CharacterKey> FakeKeyboard::FindCharacter(char32_t character) const {
  // Lower case maps to the letter key without Shift. For example, 'a' becomes 65, and 'A' becomes
  // 65 with Shift.
  if (character >= 'a' && character <= 'z') return CharacterKey{int(character - 'a' + 'A')};
  if (character >= 'A' && character <= 'Z') return CharacterKey{int(character), /*shift=*/true};
  if (character == ' ') return CharacterKey{32};
  if (character == '\t') return CharacterKey{9};
  if (character == '\n' || character == '\r') return CharacterKey{13};
  if (character == '\b') return CharacterKey{8};
  // Each entry gives one key for two characters: '/' is 191 plain and '?' is 191 with Shift. A
  // character in no entry, such as 'é', yields nullopt.
  for (const PunctuationKey& each : kPunctuation) {
    if (each.plain == character) return CharacterKey{each.key};
    if (each.shifted == character) return CharacterKey{each.key, /*shift=*/true};
  }
  return std::nullopt;
}

void FakeKeyboard::SendKey(int key, bool up) {
  if (up) {
    // removeOne drops only the first match, so a key pressed twice is still down after one
    // release. Releasing a key that is not down changes nothing but is still logged.
    down_.removeOne(key);
  } else {
    down_.append(key);
  }
  Log(QString("%1 %2").arg(up ? "up" : "down").arg(key));
}

bool FakeKeyboard::TypeUnmappedCharacter(char32_t character) {
  // It always reports success, so the character shows up only in the log.
  Log("unmapped " + QString::fromUcs4(&character, 1));
  return true;
}

void FakeKeyboard::ReleaseUserModifiers() { Log("release user modifiers"); }

void FakeKeyboard::Sync() { Log("sync"); }

QList<int> FakeKeyboard::KeysDown() const { return down_; }

void FakeKeyboard::Log(const QString& line) {
  log_.append(line);
  if (on_log) on_log(line);
}

}  // namespace scrapwell
