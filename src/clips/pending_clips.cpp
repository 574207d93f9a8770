/*
 * Holds copies that a store lock kept from being written in a bounded queue, then writes them
 * later in the order they were made. Add refuses a copy once the count or payload total would pass
 * its limit. WriteWaiting drains the queue from the front and stops at the first lock error.
 * PendingClipOf builds a queued copy from the buffers, dated at capture time.
 */
#include "clips/pending_clips.h"

#include "store/clip_date_format.h"
#include "store/clip_store.h"
#include "store/store_error.h"
#include "store/store_file.h"

namespace scrapwell {

bool PendingClips::Add(PendingClip clip) {
  // The byte limit counts the new payload too: with 255 MiB waiting, a 2 MiB payload is refused
  // even when far fewer than kMaxClips copies wait.
  if (size() >= kMaxClips || bytes_ + clip.payload.size() > kMaxBytes) {
    ++refused_;
    return false;
  }
  bytes_ += clip.payload.size();
  clips_.push_back(std::move(clip));
  return true;
}

std::vector<WrittenClip> PendingClips::WriteWaiting(ClipStore& store) {
  std::vector<WrittenClip> written;
  while (!clips_.empty()) {
    const PendingClip& next = clips_.front();
    qint64 clip_id = 0;
    try {
      // Row, payload and comments land together: a lock striking half-way
      // leaves nothing, and the copy is tried again whole.
      clip_id = InsertClip(store, next.record, next.payload, next.search_text);
    } catch (const StoreError& error) {
      // A lock ends the loop without an error, leaving the front copy queued for the next call.
      if (IsLockError(error)) break;
      throw;
    }
    written.push_back({next.clip, clip_id});
    bytes_ -= next.payload.size();
    clips_.pop_front();
  }
  // The refused count resets only once every copy is written, so it adds up refusals over a whole
  // run of locks.
  if (clips_.empty()) refused_ = 0;
  return written;
}

PendingClip PendingClipOf(const NewClip& clip, const EditCache& edit_cache,
                          const ImageCache& image_cache, const QDateTime& now) {
  PendingClip pending;
  pending.clip = clip;
  pending.record = {clip.category_id, clip.name, clip.size, ClipDateText(now, UserLongTimeFormat()),
                    clip.window,      clip.type, clip.url,  clip.comments};
  pending.payload = ClipPayloadOf(clip.type.trimmed(), edit_cache, image_cache);
  pending.search_text = SearchTextOf(clip.type.trimmed(), edit_cache);
  return pending;
}

}  // namespace scrapwell
