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

// The ids of a category's clips, newest first (with `hotkey_only` only those
// with a hotkey). When the read failed part-way, `error` says what failed.
struct ClipIdsRead {
  std::vector<qint64> ids;
  QString error;
};
ClipIdsRead ReadClipIds(const ClipStore& store, qint64 category_id, bool hotkey_only);
// The same, in pieces: at most `limit` ids, of the clips older than
// `before_id` (a keyset on the id, so each piece costs the same however far
// into the category it starts).
ClipIdsRead ReadClipIdsBefore(const ClipStore& store, qint64 category_id, bool hotkey_only,
                              qint64 before_id, int limit);
// The rows of `ids`, in that order; clips that no longer exist are left
// out. One statement for the lot. Never throws.
std::vector<ClipRow> ReadClipRowsOf(const ClipStore& store, const std::vector<qint64>& ids);
// One column's stored text of every clip in a category (with `hotkey_only`
// only those with a hotkey), by clip id: what sorting the list by that
// column needs, without the other columns. `column` counts as the list
// does: 0 Name, 1 Size, 2 Date, 3 Window, 4 Type, 5 URL, 6 HotkeyChars.
QHash<qint64, QString> ReadClipColumn(const ClipStore& store, qint64 category_id, bool hotkey_only,
                                      int column);

// The same for the clips with ids from `first_id` to `last_id`, in any
// category (a list of search hits).
QHash<qint64, QString> ReadClipColumnBetween(const ClipStore& store, qint64 first_id,
                                             qint64 last_id, int column);

// One clip as a list row; nullopt when there is no such clip.
std::optional<ClipRow> ReadClipRow(const ClipStore& store, qint64 clip_id);

// The stored Date of every clip whose id lies in [first_id, last_id], parsed
// (Serial()); clips whose Date does not parse are left out. One statement,
// so a sort reads each clip's date once.
QHash<qint64, double> ReadStoredClipDates(const ClipStore& store, qint64 first_id, qint64 last_id);

}  // namespace scrapwell
