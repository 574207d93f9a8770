#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "store/clip_date_parser.h"

namespace scrapwell {

class ClipStore;

// The clip list's reads: only the CLIPDATA columns a list shows, never a
// payload.

// One clip as the list shows it: the CLIPDATA values, nothing of the payload.
// Cells that are cheap to derive (date text, hotkey text, icon) are made when
// drawn, so a fill of a large category only copies what the query returns.
struct ClipRow {
  qint64 id = 0;
  QString name;
  QString size;  // as stored
  // The stored date, parsed; when it does not parse, `unparsed_date` keeps the
  // stored text, which is then shown as it is.
  ClipMoment date;
  QString unparsed_date;
  QString window;
  QString type;
  QString url;
  QString hotkey_chars;
};

// A category's rows as read; when the read failed part-way (the file locked
// by another program past the wait, a damaged page), `rows` holds those read
// before the failure and `error` says what failed.
struct ClipRowsRead {
  std::vector<ClipRow> rows;
  QString error;  // empty when every row was read
};

// The clips of a category, newest first, as list rows. With `hotkey_only`
// only clips whose hotkey value is a non-empty text. Reads only the columns
// the list shows. Never throws.
ClipRowsRead ReadClipRows(const ClipStore& store, qint64 category_id, bool hotkey_only);
// One clip as a list row; nullopt when there is no such clip.
std::optional<ClipRow> ReadClipRow(const ClipStore& store, qint64 clip_id);

// The stored Date of every clip whose id lies in [first_id, last_id], parsed
// (Serial()); clips whose Date does not parse are left out. One statement,
// so a sort reads each clip's date once.
QHash<qint64, double> ReadStoredClipDates(const ClipStore& store, qint64 first_id, qint64 last_id);

}  // namespace scrapwell
