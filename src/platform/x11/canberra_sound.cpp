#include "platform/x11/canberra_sound.h"

#include <canberra.h>

#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace scrapwell {
namespace {

// Shared with libcanberra's own thread, which reports the end of a sound.
struct Playing {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  int error = CA_SUCCESS;
};

void Finished(ca_context*, uint32_t, int error, void* userdata) {
  auto* playing = static_cast<Playing*>(userdata);
  std::lock_guard lock(playing->mutex);
  playing->done = true;
  playing->error = error;
  playing->ended.notify_all();
}

constexpr uint32_t kSoundId = 1;

}  // namespace

CanberraSound::CanberraSound(int longest_ms) : longest_ms_(longest_ms) {}

CanberraSound::~CanberraSound() {
  if (context_) ca_context_destroy(context_);
}

bool CanberraSound::Open() {
  if (context_) return true;
  if (unavailable_) return false;
  if (ca_context_create(&context_) != CA_SUCCESS) {
    context_ = nullptr;
    unavailable_ = true;
    return false;
  }
  ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Scrapwell", nullptr);
  if (ca_context_open(context_) != CA_SUCCESS) {
    // No sound server and no device: stay silent from now on.
    ca_context_destroy(context_);
    context_ = nullptr;
    unavailable_ = true;
    return false;
  }
  return true;
}

bool CanberraSound::PlayFile(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile() || !Open()) return false;
  ca_proplist* properties = nullptr;
  if (ca_proplist_create(&properties) != CA_SUCCESS) return false;
  ca_proplist_sets(properties, CA_PROP_MEDIA_FILENAME,
                   QFileInfo(path).absoluteFilePath().toLocal8Bit().constData());
  ca_proplist_sets(properties, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
  // On the heap: libcanberra calls back from its own thread, possibly after
  // a cancelled sound has been given up on here.
  auto* playing = new Playing;
  const int started = ca_context_play_full(context_, kSoundId, properties, &Finished, playing);
  ca_proplist_destroy(properties);
  if (started != CA_SUCCESS) {
    delete playing;
    return false;
  }
  std::unique_lock lock(playing->mutex);
  bool played = playing->ended.wait_for(lock, std::chrono::milliseconds(longest_ms_),
                                        [&] { return playing->done; });
  if (!played) {
    lock.unlock();
    ca_context_cancel(context_, kSoundId);
    lock.lock();
    // The callback still comes, as cancelled. Should it not, the small block
    // is left to it rather than freed under its feet.
    if (!playing->ended.wait_for(lock, std::chrono::seconds(2), [&] { return playing->done; })) {
      return false;
    }
  }
  played = played && playing->error == CA_SUCCESS;
  lock.unlock();
  delete playing;
  return played;
}

}  // namespace scrapwell
