#include "store/clip_list_rows.h"

#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

// Columns of the row statements, in this order.
enum { kId, kName, kSize, kDate, kWindow, kType, kUrl, kHotkeyChars };

// Rows of one type share its text instead of each holding a copy.
QString SharedTypeText(const QString& type) {
  static const QString known[] = {kClipTypeText, kClipTypeRtf, kClipTypeBitmap, kClipTypeMetafile,
                                  kClipTypeDropFiles};
  for (const QString& text : known) {
    if (type == text) return text;
  }
  return type;
}

ClipRow RowFrom(const SqlQuery& query) {
  ClipRow row;
  row.id = query.Int64(kId);
  row.name = query.Text(kName);
  row.size = query.Text(kSize);
  const QString date = query.Text(kDate);
  if (const std::optional<ClipMoment> moment = ParseClipDate(date)) {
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

ClipRowsRead ReadClipRows(const ClipStore& store, qint64 category_id, bool hotkey_only) {
  SqlQuery query =
      hotkey_only ? store.Query(
                        "SELECT ROWID,Name,Size,Date,Window,Type,URL,HotkeyChars FROM CLIPDATA "
                        "WHERE CatID=? AND HotkeyChars<>'' ORDER BY ROWID DESC;",
                        {category_id})
                  : store.Query(
                        "SELECT ROWID,Name,Size,Date,Window,Type,URL,HotkeyChars FROM CLIPDATA "
                        "WHERE CatID=? ORDER BY ROWID DESC;",
                        {category_id});
  ClipRowsRead read;
  while (query.Next()) read.rows.push_back(RowFrom(query));
  read.error = query.error();
  return read;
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
    if (const std::optional<ClipMoment> moment = ParseClipDate(query.Text(1))) {
      dates.insert(query.Int64(0), moment->Serial());
    }
  }
  return dates;
}

}  // namespace scrapwell
