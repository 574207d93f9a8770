#include "clips/pending_clips.h"

#include "store/clip_date_format.h"
#include "store/clip_store.h"
#include "store/store_error.h"
#include "store/store_file.h"

namespace scrapwell {

bool PendingClips::Add(PendingClip clip) {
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
    PendingClip& next = clips_.front();
    try {
      // A clip whose row and payload are in already waits only for its
      // comments: it is never stored twice.
      if (next.stored_id == 0) next.stored_id = InsertClip(store, next.record, next.payload);
      if (!next.clip.comments.isEmpty()) SetClipNotes(store, next.stored_id, next.clip.comments);
    } catch (const StoreError& error) {
      if (IsLockError(error)) break;
      throw;
    }
    written.push_back({next.clip, next.stored_id});
    bytes_ -= next.payload.size();
    clips_.pop_front();
  }
  if (clips_.empty()) refused_ = 0;
  return written;
}

PendingClip PendingClipOf(const NewClip& clip, const EditCache& edit_cache,
                          const ImageCache& image_cache, const QDateTime& now) {
  PendingClip pending;
  pending.clip = clip;
  pending.record = {clip.category_id, clip.name, clip.size, ClipDateText(now, UserLongTimeFormat()),
                    clip.window,      clip.type, clip.url};
  pending.payload = ClipPayloadOf(clip.type.trimmed(), edit_cache, image_cache);
  return pending;
}

}  // namespace scrapwell
