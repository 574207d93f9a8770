#pragma once

#include <QDateTime>
#include <QString>

namespace scrapwell {

class ClipStore;

// What one backup made.
struct BackupResult {
  // The backup as the list "BakFiles" names it: "\Backups\<yyyyMMddHHmmss>".
  QString entry;
  // The backup's folder, a full path: <data folder>/Backups/<yyyyMMddHHmmss>.
  QString folder;
  // Why it failed; empty on success.
  QString error;

  bool ok() const { return error.isEmpty(); }
};

// Copies the clip database into <data_folder>/Backups/<stamp>/scrapwell.db3
// (stamp: `now` in local time as yyyyMMddHHmmss; folders 0700, the copy
// 0600; "Backups" is made when missing), then records it in the setting
// "BakFiles" and keeps only the newest `num_baks` backups (below 1 counts as
// 1): the copy of each older one is deleted, and its folder when that leaves
// it empty.
//
// "BakFiles" holds the backups this program made, oldest first, each entry
// followed by CR LF. Only an entry of exactly "\Backups\" and 14 digits is
// ever turned into a path; any other entry is dropped from the list without
// touching the disk, so nothing outside <data_folder>/Backups is deleted
// whatever the list says.
//
// The list is written only after the copy is complete: when the copy fails,
// the list and every older backup stay as they were (and a stamp folder made
// for it is removed again when empty). A read-only store gets its copy but
// keeps its list, and nothing is pruned. Never throws.
BackupResult BackupDatabase(ClipStore& store, const QString& data_folder, const QDateTime& now,
                            int num_baks);

// Rebuilds the database file without its free pages ("VACUUM"): the file
// shrinks to what its rows need. Clip and category ids are kept (they are
// INTEGER PRIMARY KEYs, which VACUUM never renumbers). Throws StoreError.
void PackDatabase(ClipStore& store);

// Name of the setting that lists the program's backups.
inline constexpr char kBackupListSetting[] = "BakFiles";

}  // namespace scrapwell
