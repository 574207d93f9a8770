/*
 * Keeps hotkey registrations in a map from id to combination and turns a test's key presses into
 * hotkeyPressed signals.
 */
#include "platform/fake/fake_hotkey_service.h"

namespace scrapwell {

bool FakeHotkeyService::Register(int id, unsigned modifiers, int virtual_key) {
  const Combination combination{modifiers, virtual_key};
  // The call is logged before any check, so refused calls appear too.
  register_calls_.append({id, combination});
  // Refused: key 0, an id already in use (even for the same combination), or a combination another
  // program holds. An id must be unregistered before it is registered again.
  if (virtual_key == 0 || registered_.contains(id) || held_elsewhere_.contains(combination))
    return false;
  // A combination already held under another id is refused, so each one belongs to at most one id.
  for (const Combination& held : registered_) {
    if (held == combination) return false;
  }
  registered_.insert(id, combination);
  return true;
}

void FakeHotkeyService::Unregister(int id) { registered_.remove(id); }

void FakeHotkeyService::HoldElsewhere(unsigned modifiers, int virtual_key) {
  held_elsewhere_.append({modifiers, virtual_key});
}

// Since combinations are unique, at most one id matches; a press nobody holds emits nothing.
void FakeHotkeyService::Press(unsigned modifiers, int virtual_key) {
  for (auto it = registered_.cbegin(); it != registered_.cend(); ++it) {
    if (it.value() == Combination{modifiers, virtual_key}) {
      emit hotkeyPressed(it.key());
      return;
    }
  }
}

std::optional<FakeHotkeyService::Combination> FakeHotkeyService::RegisteredUnder(int id) const {
  const auto found = registered_.constFind(id);
  if (found == registered_.cend()) return std::nullopt;
  return *found;
}

}  // namespace scrapwell
