/*
 * Reads and writes the properties-dialog fields of one CLIPDATA row, found by its ROWID.
 * ReadClipProperties fetches nine columns at once. WriteClipProperties runs the hotkey check and
 * the UPDATE inside one InTransaction call and reports through PropertiesWrite whether the hotkey
 * is held by another clip or no row matched. HotkeyTakenByAnotherClip is that check: when its
 * query fails it throws rather than answer.
 */
#include "store/clip_properties.h"

#include "store/clip_store.h"
#include "store/transaction.h"

namespace scrapwell {

std::optional<ClipProperties> ReadClipProperties(const ClipStore& store, qint64 clip_id) {
  // These indexes follow the column order of the SELECT below; changing one without the other
  // reads the wrong columns.
  enum { kName, kWindow, kUrl, kNotes, kHotkeyChars, kHotkeyAction, kType, kSize, kDate };
  SqlQuery query = store.Query(
      "SELECT Name,Window,URL,Notes,HotkeyChars,HotkeyAction,Type,Size,Date FROM CLIPDATA "
      "WHERE ROWID=?;",
      {clip_id});
  // No row with that ROWID, or a query that failed, both end here as nullopt.
  if (!query.Next()) return std::nullopt;
  ClipProperties clip;
  clip.values.name = query.Text(kName);
  clip.values.window = query.Text(kWindow);
  clip.values.url = query.Text(kUrl);
  clip.values.notes = query.Text(kNotes);
  clip.values.hotkey_chars = query.Text(kHotkeyChars);
  // The stored integer is narrowed to int, as ClipPropertyValues holds it.
  clip.values.hotkey_action = int(query.Int64(kHotkeyAction));
  clip.type = query.Text(kType);
  clip.size = query.Text(kSize);
  clip.date = query.Text(kDate);
  return clip;
}

bool HotkeyTakenByAnotherClip(const ClipStore& store, const QString& hotkey_chars, qint64 clip_id) {
  SqlQuery query =
      store.Query("SELECT ROWID FROM CLIPDATA WHERE HotkeyChars=? AND ROWID<>? LIMIT 1;",
                  {hotkey_chars, clip_id});
  // Next() is false both for no matching row and for a failed step, so failed() is checked before
  // the answer is trusted.
  const bool taken = query.Next();
  if (query.failed()) throw StoreError(0, query.error());
  return taken;
}

PropertiesWrite WriteClipProperties(ClipStore& store, qint64 clip_id,
                                    const ClipPropertyValues& values) {
  PropertiesWrite outcome = PropertiesWrite::kWritten;
  InTransaction(store, [&] {
    // An empty hotkey means none, which any number of clips may share, so it is never checked.
    if (!values.hotkey_chars.isEmpty() &&
        HotkeyTakenByAnotherClip(store, values.hotkey_chars, clip_id)) {
      outcome = PropertiesWrite::kHotkeyTaken;
      // Returning here skips the UPDATE, so nothing is written for a taken hotkey.
      return;
    }
    store.ExecSQL(
        "UPDATE CLIPDATA SET Name=?,Window=?,URL=?,Notes=?,HotkeyChars=?,HotkeyAction=? "
        "WHERE ROWID=?;",
        {values.name, values.window, values.url, values.notes, values.hotkey_chars,
         qint64(values.hotkey_action), clip_id});
    // ExecSQL and Query both run on the statement connection, so changes() counts the rows this
    // UPDATE changed; 0 means no row had that ROWID.
    SqlQuery changed = store.Query("SELECT changes();");
    if (!changed.Next()) throw StoreError(0, changed.error());
    if (changed.Int64(0) == 0) outcome = PropertiesWrite::kClipGone;
  });
  return outcome;
}

}  // namespace scrapwell
