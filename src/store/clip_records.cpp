/*
 * Helpers for the CLIPDATA rows of a ClipStore. Inserts and payload rewrites go through the
 * store's payload calls, so the row, the payload and the search text commit together. The other
 * helpers each run a short SQL text on the statement connection. Types are compared and read back
 * trimmed, while TypeAfterEdit returns the type exactly as it was given.
 */
#include "store/clip_records.h"

#include <QFileInfo>

#include "store/category_statements.h"

namespace scrapwell {

bool IsPictureClipType(const QString& type) {
  const QString trimmed = type.trimmed();
  // The comparison is exact and case-sensitive after trimming: "bitmap" is not a picture.
  return trimmed == QLatin1String(kClipTypeBitmap) || trimmed == QLatin1String(kClipTypeMetafile);
}

qint64 InsertClip(ClipStore& store, const ClipRecord& record, const QByteArray& payload,
                  const std::optional<QString>& search_text) {
  return store.InsertClipWithPayload(
      "INSERT INTO CLIPDATA (CatID, Name, Size, Date, Window, Type, URL, Notes) "
      "VALUES(?,?,?,?,?,?,?,?);",
      {record.category_id, record.name, record.size, record.date, record.window, record.type,
       record.url.isNull() ? QString("") : record.url,
       record.notes.isEmpty() ? SqlValue(nullptr) : SqlValue(record.notes)},
      payload, search_text);
}

std::optional<ClipRef> NewestClipInCategory(const ClipStore& store, qint64 category_id) {
  SqlQuery query = store.Query(
      "SELECT ROWID, Type FROM CLIPDATA WHERE CATID=? ORDER BY ROWID DESC LIMIT 1", {category_id});
  if (!query.Next()) return std::nullopt;
  return ClipRef{query.Int64(0), query.Text(1).trimmed()};
}

void RewriteClipRecord(ClipStore& store, qint64 clip_id, const QByteArray& payload,
                       const QString& type, const std::optional<QString>& search_text) {
  // The size column records the byte count of the new payload.
  store.ReplaceClipPayload(payload, clip_id, "UPDATE CLIPDATA SET SIZE=?, TYPE=? WHERE ROWID=?",
                           {qint64(payload.size()), type, clip_id}, search_text);
}

void ReplaceClipPayloadAndSize(ClipStore& store, qint64 clip_id, const QByteArray& payload,
                               const std::optional<QString>& search_text) {
  store.ReplaceClipPayload(payload, clip_id, "UPDATE CLIPDATA SET SIZE=? WHERE ROWID=?",
                           {qint64(payload.size()), clip_id}, search_text);
}

QString TypeAfterEdit(const QString& type, const QString& plain_text) {
  if (type.trimmed() != QLatin1String(kClipTypeDropFiles)) return type;
  // Lines are split on CRLF only, and blank lines are dropped: "a.txt\r\n\r\nb.txt\r\n" gives two
  // lines. Text separated by bare "\n" stays one line.
  const QStringList lines = plain_text.split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
  // A list that names no file (nothing left, or a folder) pastes no files.
  if (lines.isEmpty()) return QString::fromLatin1(kClipTypeText);
  for (const QString& line : lines) {
    // isFile() is false for a folder or a missing path, so one such line turns the whole clip into
    // Text.
    if (!QFileInfo(line).isFile()) return QString::fromLatin1(kClipTypeText);
  }
  return type;
}

void SetClipCategory(ClipStore& store, qint64 clip_id, qint64 category_id) {
  store.ExecSQL("UPDATE CLIPDATA SET CatID=? WHERE ROWID=?", {category_id, clip_id});
}

void SetClipNotes(ClipStore& store, qint64 clip_id, const QString& notes) {
  store.ExecSQL("UPDATE CLIPDATA SET NOTES=? WHERE ROWID=?", {notes, clip_id});
}

QString ReadClipType(const ClipStore& store, qint64 clip_id) {
  SqlQuery query = store.Query("SELECT TYPE FROM CLIPDATA WHERE ROWID=?", {clip_id});
  return query.Next() ? query.Text(0).trimmed() : QString();
}

QString ReadClipNotes(const ClipStore& store, qint64 clip_id) {
  SqlQuery query = store.Query("SELECT NOTES FROM CLIPDATA WHERE ROWID=?", {clip_id});
  return query.Next() ? query.Text(0) : QString();
}

void DeleteClip(ClipStore& store, qint64 clip_id) {
  // Both statements are in one ExecSQL text, and clip_id is bound to each in turn. They run one
  // after the other, not as one transaction.
  store.ExecSQL("DELETE FROM BLOBS WHERE CLIPID=?;DELETE FROM CLIPDATA WHERE ROWID=?;",
                {clip_id, clip_id});
}

TrashOutcome TrashClip(ClipStore& store, qint64 clip_id, qint64 current_category_id,
                       qint64 trash_id) {
  if (current_category_id == trash_id) {
    DeleteClip(store, clip_id);
    return TrashOutcome::kDeletedForGood;
  }
  SetClipCategory(store, clip_id, trash_id);
  return TrashOutcome::kMovedToTrash;
}

bool TrashHasClips(const ClipStore& store, qint64 trash_id) {
  // Only whether a first row exists matters here.
  SqlQuery query = store.Query("SELECT * FROM CLIPDATA WHERE CATID=?", {trash_id});
  return query.Next();
}

int DeleteTrashedClips(ClipStore& store, qint64 trash_id) {
  qint64 count = 0;
  {
    SqlQuery query = store.Query("SELECT COUNT(*) FROM CLIPDATA WHERE CATID=?", {trash_id});
    // A count that cannot be read stays 0, and the delete still runs.
    if (query.Next()) count = query.Int64(0);
  }  // finalised before the deletes
  // Emptied in one write; a failure leaves the Trash as it was.
  DeleteCategoryClips(store, trash_id);
  return int(count);
}

}  // namespace scrapwell
