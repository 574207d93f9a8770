#pragma once

#include <QDateTime>

namespace scrapwell {

class ClipStore;

struct PurgeResult {
  qint64 deleted_by_age = 0;
  qint64 deleted_by_count = 0;
};

// Applies every category's purge option once, as at each start:
//  - "D" + days: deletes the category's clips stored before midnight `days`
//    days ago (today at midnight minus the clip's date and time is more than
//    `days` days). Clips whose Date or whose day count does not parse are
//    passed over.
//  - "L" + count: keeps only the category's `count` newest clips (highest
//    ids); a count that is not a number fails with the store's error.
// Payloads go before their records. Only clip records and category options
// are read to decide; no payload is read.
PurgeResult PurgeClips(ClipStore& store, const QDateTime& now);

}  // namespace scrapwell
