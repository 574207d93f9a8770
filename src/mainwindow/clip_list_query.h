#pragma once

#include <QHash>
#include <optional>
#include <vector>

#include "mainwindow/clip_list_model.h"

namespace scrapwell {

class ClipStore;

// The clips of a category, newest first, as list rows. With `hotkey_only`
// only clips whose hotkey value is a non-empty text. Reads only the columns
// the list shows; a query that cannot run gives no rows.
std::vector<ClipRow> ReadClipRows(const ClipStore& store, qint64 category_id, bool hotkey_only);
// One clip as a list row; nullopt when there is no such clip.
std::optional<ClipRow> ReadClipRow(const ClipStore& store, qint64 clip_id);

// The stored Date of every clip whose id lies in [first_id, last_id], parsed
// (Serial()); clips whose Date does not parse are left out. One statement,
// so a sort reads each clip's date once.
QHash<qint64, double> ReadStoredClipDates(const ClipStore& store, qint64 first_id, qint64 last_id);

}  // namespace scrapwell
