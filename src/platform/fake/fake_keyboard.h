#pragma once

#include <QStringList>
#include <functional>

#include "platform/keyboard.h"

namespace scrapwell {

// A US keyboard in memory whose key codes are the Windows virtual keys
// ('A' is 65, Shift 16, the punctuation keys 186-222). Every call is logged
// as a line: "down 65", "up 65", "unmapped é", "release user modifiers",
// "sync".
class FakeKeyboard : public Keyboard {
 public:
  std::optional<int> VirtualKeyCode(int virtual_key) const override;
  std::optional<CharacterKey> FindCharacter(char32_t character) const override;
  void SendKey(int key, bool up) override;
  bool TypeUnmappedCharacter(char32_t character) override;
  void ReleaseUserModifiers() override;
  void Sync() override;

  const QStringList& log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // The keys pressed and not released since the start, in order.
  QList<int> KeysDown() const;
  // Called after each logged line; tests use it to act mid-way.
  std::function<void(const QString& line)> on_log;

 private:
  void Log(const QString& line);
  QStringList log_;
  QList<int> down_;
};

}  // namespace scrapwell
