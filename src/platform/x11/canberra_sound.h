#pragma once

#include "platform/sound.h"

struct ca_context;

namespace scrapwell {

// Plays sound files through libcanberra (PulseAudio or ALSA, whichever the
// desktop has). Without a sound device nothing plays and PlayFile() returns
// false at once. A sound longer than `longest_ms` is stopped there, so a
// wrong file (a whole album) cannot hold the program up.
class CanberraSound : public Sound {
 public:
  explicit CanberraSound(int longest_ms = 10000);
  ~CanberraSound() override;
  CanberraSound(const CanberraSound&) = delete;
  CanberraSound& operator=(const CanberraSound&) = delete;

  bool PlayFile(const QString& path) override;

 private:
  bool Open();

  int longest_ms_;
  ca_context* context_ = nullptr;
  bool unavailable_ = false;
};

}  // namespace scrapwell
