/*
 * Stands in for sound playback: it keeps the path of each file it would have played.
 */
#pragma once

#include <QStringList>

#include "platform/sound.h"

namespace scrapwell {

// Records what would have been played.
class FakeSound : public Sound {
 public:
  void set_device_available(bool available) { device_available_ = available; }
  const QStringList& played() const { return played_; }

  bool PlayFile(const QString& path) override {
    // With no device or an empty path, it refuses, and nothing is recorded.
    if (!device_available_ || path.isEmpty()) return false;
    played_.append(path);
    return true;
  }

 private:
  bool device_available_ = true;
  QStringList played_;
};

}  // namespace scrapwell
