#pragma once

#include "platform/foreground_watcher.h"

namespace scrapwell {

// A foreground watcher a test fires by hand.
class FakeForegroundWatcher : public ForegroundWatcher {
  Q_OBJECT

 public:
  bool Watching() const override { return watching; }
  void Fire() { emit Changed(); }

  bool watching = true;
};

}  // namespace scrapwell
