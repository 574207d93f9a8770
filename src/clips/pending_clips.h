#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "clips/clip_commands.h"
#include "store/clip_records.h"

namespace scrapwell {

class ClipStore;

// A copy that could not be stored yet because another program held a lock on
// the store: everything needed to store it later, as it was captured.
struct PendingClip {
  NewClip clip;
  // Dated when the copy was made, not when it is stored.
  ClipRecord record;
  QByteArray payload;
  // Its plain text for the search index; none for a picture.
  std::optional<QString> search_text;
};

// A stored pending clip and the id it got.
struct WrittenClip {
  NewClip clip;
  qint64 clip_id = 0;
};

// The copies waiting, in the order they were made, for a lock on the store
// to end. Bounded, so a lock that never ends cannot eat the memory: past
// kMaxClips copies or kMaxBytes of payload a copy is refused.
class PendingClips {
 public:
  static constexpr qsizetype kMaxClips = 10000;
  static constexpr qsizetype kMaxBytes = qsizetype{256} * 1024 * 1024;

  bool empty() const { return clips_.empty(); }
  qsizetype size() const { return static_cast<qsizetype>(clips_.size()); }
  // Copies refused because the queue was full, since the last time it was
  // empty.
  int refused() const { return refused_; }

  // Queues a copy; false (and counted as refused) when the queue is full.
  bool Add(PendingClip clip);
  // Stores the waiting copies in order, each as one clip with its comments,
  // until all are stored or the store is locked again (the rest keeps
  // waiting). Other store errors are raised; the copy that failed keeps
  // its place.
  std::vector<WrittenClip> WriteWaiting(ClipStore& store);

 private:
  std::deque<PendingClip> clips_;
  qsizetype bytes_ = 0;
  int refused_ = 0;
};

// A new clip as it would be stored now from the buffers: its record (dated
// `now`), payload and comments.
PendingClip PendingClipOf(const NewClip& clip, const EditCache& edit_cache,
                          const ImageCache& image_cache, const QDateTime& now);

}  // namespace scrapwell
