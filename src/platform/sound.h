#pragma once

#include <QString>

namespace scrapwell {

// Sound playback (PlaySound with a file name, synchronous).
class Sound {
 public:
  virtual ~Sound() = default;

  // Plays the sound file at `path` to its end and returns then. Returns at
  // once with false when the file cannot be played (missing, not a sound,
  // no sound device); playing is never an error the user must see.
  virtual bool PlayFile(const QString& path) = 0;
};

}  // namespace scrapwell
