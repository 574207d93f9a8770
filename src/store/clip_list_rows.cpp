/*
 * Reads the clip list's columns from CLIPDATA without touching payloads. The list pages through
 * ids with ReadClipIdsBefore, or takes them all with ReadClipIds. It then fetches those rows with
 * ReadClipRowsOf, which turns each result into a ClipRow through RowFrom. Sorting reads a single
 * column or the parsed dates by clip id. Only ClipIdsRead reports an error; the other reads return
 * whatever rows came back.
 */
#include "store/clip_list_rows.h"

#include <QLocale>
#include <limits>

#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

// Columns of the row statements, in this order.
enum { kId, kName, kSize, kDate, kWindow, kType, kUrl, kHotkeyChars };

// Rows of one type share its text instead of each holding a copy.
QString SharedTypeText(const QString& type) {
  // These five strings are made once. Returning one of them hands back a copy that shares its
  // data, which the freshly read text would not.
  static const QString known[] = {kClipTypeText, kClipTypeRtf, kClipTypeBitmap, kClipTypeMetafile,
                                  kClipTypeDropFiles};
  for (const QString& text : known) {
    if (type == text) return text;
  }
  // Any other type is kept as read.
  return type;
}

ClipRow RowFrom(const SqlQuery& query) {
  ClipRow row;
  row.id = query.Int64(kId);
  row.name = query.Text(kName);
  row.size = query.Text(kSize);
  const QString date = query.Text(kDate);
  // Made once a thread: building the system locale costs more than the
  // parse of a date it serves.
  thread_local const QLocale system_locale = QLocale::system();
  // A date that does not parse keeps its stored text and leaves `date` as a default ClipMoment.
  if (const std::optional<ClipMoment> moment = ParseClipDate(date, system_locale)) {
    row.date = *moment;
  } else {
    row.unparsed_date = date;
  }
  row.window = query.Text(kWindow);
  row.type = SharedTypeText(query.Text(kType));
  row.url = query.Text(kUrl);
  row.hotkey_chars = query.Text(kHotkeyChars);
  return row;
}

}  // namespace

// This reads the whole category in one piece: a before_id of the largest qint64 lets every ROWID
// through.
ClipIdsRead ReadClipIds(const ClipStore& store, qint64 category_id, bool hotkey_only) {
  // LIMIT -1 is no limit.
  return ReadClipIdsBefore(store, category_id, hotkey_only, std::numeric_limits<qint64>::max(), -1);
}

ClipIdsRead ReadClipIdsBefore(const ClipStore& store, qint64 category_id, bool hotkey_only,
                              qint64 before_id, int limit) {
  // Descending order with ROWID<before_id chains the pages. The next call passes the last id of
  // this page, so a page ending at id 501 is followed by ids below 501.
  SqlQuery query =
      hotkey_only
          ? store.Query(
                "SELECT ROWID FROM CLIPDATA WHERE CatID=? AND ROWID<? AND HotkeyChars<>'' ORDER "
                "BY ROWID DESC LIMIT ?;",
                {category_id, before_id, limit})
          : store.Query(
                "SELECT ROWID FROM CLIPDATA WHERE CatID=? AND ROWID<? ORDER BY ROWID DESC LIMIT ?;",
                {category_id, before_id, limit});
  ClipIdsRead read;
  // Space is reserved only for a positive limit, because -1 means no limit.
  if (limit > 0) read.ids.reserve(size_t(limit));
  while (query.Next()) read.ids.push_back(query.Int64(0));
  // Rows read before a failure stay in `ids`, so an error can come with a partial list.
  read.error = query.error();
  return read;
}

std::vector<ClipRow> ReadClipRowsOf(const ClipStore& store, const std::vector<qint64>& ids) {
  // An empty list returns at once, without building "[]" or running a statement.
  if (ids.empty()) return {};
  // The ids go in as one JSON array: one statement whatever their number.
  QString list;
  list.reserve(int(ids.size()) * 8);
  list += '[';
  for (qint64 id : ids) {
    // A comma goes before every id but the first, so ids 7 and 12 give "[7,12]".
    if (list.size() > 1) list += ',';
    list += QString::number(id);
  }
  list += ']';
  SqlQuery query = store.Query(
      "SELECT ROWID,Name,Size,Date,Window,Type,URL,HotkeyChars FROM CLIPDATA WHERE ROWID IN "
      "(SELECT value FROM json_each(?));",
      {list});
  // The statement returns rows in whatever order the database picks. Keying them by id lets the
  // loop below restore the order of `ids`.
  QHash<qint64, ClipRow> found;
  found.reserve(qsizetype(ids.size()));
  while (query.Next()) {
    ClipRow row = RowFrom(query);
    found.insert(row.id, std::move(row));
  }
  std::vector<ClipRow> rows;
  rows.reserve(ids.size());
  for (qint64 id : ids) {
    auto at = found.find(id);
    // Ids with no row, such as clips deleted since their ids were read, are skipped, so the result
    // can be shorter than `ids`.
    if (at != found.end()) rows.push_back(std::move(*at));
  }
  return rows;
}

QHash<qint64, QString> ReadClipColumn(const ClipStore& store, qint64 category_id, bool hotkey_only,
                                      int column) {
  // ?1 picks the column inside the statement, so one statement text serves every column; any
  // number outside 0 to 5 reads HotkeyChars. ?3=0 turns the hotkey filter off.
  SqlQuery query = store.Query(
      "SELECT ROWID, CASE ?1 WHEN 0 THEN Name WHEN 1 THEN Size WHEN 2 THEN Date WHEN 3 THEN "
      "Window WHEN 4 THEN Type WHEN 5 THEN URL ELSE HotkeyChars END FROM CLIPDATA WHERE CatID=?2 "
      "AND (?3=0 OR HotkeyChars<>'');",
      {column, category_id, hotkey_only ? 1 : 0});
  QHash<qint64, QString> values;
  while (query.Next()) values.insert(query.Int64(0), query.Text(1));
  return values;
}

QHash<qint64, QString> ReadClipColumnBetween(const ClipStore& store, qint64 first_id,
                                             qint64 last_id, int column) {
  // BETWEEN includes both ends and ignores the category, so every clip whose id falls in the range
  // is read.
  SqlQuery query = store.Query(
      "SELECT ROWID, CASE ?1 WHEN 0 THEN Name WHEN 1 THEN Size WHEN 2 THEN Date WHEN 3 THEN "
      "Window WHEN 4 THEN Type WHEN 5 THEN URL ELSE HotkeyChars END FROM CLIPDATA "
      "WHERE ROWID BETWEEN ?2 AND ?3;",
      {column, first_id, last_id});
  QHash<qint64, QString> values;
  while (query.Next()) values.insert(query.Int64(0), query.Text(1));
  return values;
}

std::optional<ClipRow> ReadClipRow(const ClipStore& store, qint64 clip_id) {
  SqlQuery query = store.Query(
      "SELECT ROWID,Name,Size,Date,Window,Type,URL,HotkeyChars FROM CLIPDATA WHERE ROWID=?;",
      {clip_id});
  if (!query.Next()) return std::nullopt;
  return RowFrom(query);
}

QHash<qint64, double> ReadStoredClipDates(const ClipStore& store, qint64 first_id, qint64 last_id) {
  QHash<qint64, double> dates;
  SqlQuery query = store.Query("SELECT ROWID,Date FROM CLIPDATA WHERE ROWID BETWEEN ? AND ?;",
                               {first_id, last_id});
  while (query.Next()) {
    // This parse uses the default locale argument, built on each call, unlike RowFrom's cached
    // locale. Dates that do not parse leave their id out, so a caller must handle missing keys.
    if (const std::optional<ClipMoment> moment = ParseClipDate(query.Text(1))) {
      // Noon on 31 December 1899 gives 1.5: one day past the epoch plus half a day.
      dates.insert(query.Int64(0), moment->Serial());
    }
  }
  return dates;
}

}  // namespace scrapwell
