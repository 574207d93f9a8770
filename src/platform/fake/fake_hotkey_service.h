#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <optional>
#include <utility>

#include "platform/hotkey_service.h"

namespace scrapwell {

// Hotkeys held in memory. Tests say which combinations other programs hold
// and press combinations as the user would.
class FakeHotkeyService : public HotkeyService {
 public:
  struct Combination {
    unsigned modifiers = 0;
    int virtual_key = 0;
    bool operator==(const Combination&) const = default;
  };

  bool Register(int id, unsigned modifiers, int virtual_key) override;
  void Unregister(int id) override;

  // Another program holds the combination: registering it is refused.
  void HoldElsewhere(unsigned modifiers, int virtual_key);
  // The user presses the combination: the id holding it is reported.
  void Press(unsigned modifiers, int virtual_key);

  // The combination registered under `id`, if any.
  std::optional<Combination> RegisteredUnder(int id) const;
  int registered_count() const { return int(registered_.size()); }
  // Every Register call, refused ones included, in order.
  const QList<std::pair<int, Combination>>& register_calls() const { return register_calls_; }

 private:
  QMap<int, Combination> registered_;
  QList<Combination> held_elsewhere_;
  QList<std::pair<int, Combination>> register_calls_;
};

}  // namespace scrapwell
