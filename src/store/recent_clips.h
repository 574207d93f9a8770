#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace scrapwell {

class ClipStore;

// A clip as the picker and the tray's "Copy Clip ..." menu list it.
struct RecentClip {
  qint64 id = 0;
  QString name;
  QString type;
  QString url;
};

// The newest `count` clips of the whole store by id, newest first; with
// `left_out_category` its clips are skipped (the Trash, unless the user
// asked to see it). Empty for a count below 1 or when the read fails (the
// failure is then in `error` when given). Never throws.
std::vector<RecentClip> ReadRecentClips(const ClipStore& store, int count,
                                        std::optional<qint64> left_out_category,
                                        QString* error = nullptr);

}  // namespace scrapwell
