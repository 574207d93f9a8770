#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "store/clip_store.h"

namespace scrapwell {

// The clip types as the Type column holds them.
inline constexpr char kClipTypeText[] = "Text";
inline constexpr char kClipTypeRtf[] = "RTF";
inline constexpr char kClipTypeBitmap[] = "Bitmap";
inline constexpr char kClipTypeMetafile[] = "Metafile";
inline constexpr char kClipTypeDropFiles[] = "Drop Files";

// Whether a clip of `type` (compared trimmed) is a picture ("Bitmap",
// "Metafile"), which has no text to show, search or merge.
bool IsPictureClipType(const QString& type);

// The fields of a new CLIPDATA row.
struct ClipRecord {
  qint64 category_id = 0;
  QString name;
  qint64 size = 0;
  QString date;
  QString window;
  QString type;
  QString url;    // never NULL: an absent address is empty text
  QString notes;  // the comments; empty leaves them NULL
};

// Inserts the record and its payload as one transaction, so a failure or a
// crash leaves the whole clip or nothing; returns the new clip id.
// `search_text` is the clip's plain text for the search index (none for a
// picture, or when the index is filled from the payload later).
qint64 InsertClip(ClipStore& store, const ClipRecord& record, const QByteArray& payload,
                  const std::optional<QString>& search_text = std::nullopt);

// The newest clip (highest id) of a category and its type, if it has one.
struct ClipRef {
  qint64 id = 0;
  QString type;
};
std::optional<ClipRef> NewestClipInCategory(const ClipStore& store, qint64 category_id);

// Replaces the clip's payload and records its new size and type, as one
// transaction: when writing fails the old payload and record stay.
// `search_text` replaces the clip's text in the search index.
void RewriteClipRecord(ClipStore& store, qint64 clip_id, const QByteArray& payload,
                       const QString& type,
                       const std::optional<QString>& search_text = std::nullopt);
// The same for a payload whose type does not change (append mode): the
// payload and its recorded size.
void ReplaceClipPayloadAndSize(ClipStore& store, qint64 clip_id, const QByteArray& payload,
                               const std::optional<QString>& search_text = std::nullopt);

// A "Drop Files" clip stays one only while every line of its edited text
// names an existing file; other types never change.
QString TypeAfterEdit(const QString& type, const QString& plain_text);

void SetClipCategory(ClipStore& store, qint64 clip_id, qint64 category_id);
void SetClipNotes(ClipStore& store, qint64 clip_id, const QString& notes);

// The clip's stored type, trimmed, and its comments; empty when there is no
// such clip.
QString ReadClipType(const ClipStore& store, qint64 clip_id);
QString ReadClipNotes(const ClipStore& store, qint64 clip_id);
// Deletes the payload first, then the record: an interruption never leaves
// a payload without its record.
void DeleteClip(ClipStore& store, qint64 clip_id);

enum class TrashOutcome { kMovedToTrash, kDeletedForGood };
// The user's delete: a clip outside the Trash moves into it; a clip shown
// in the Trash is deleted for good. On kMovedToTrash the caller enables
// "Empty Trash".
TrashOutcome TrashClip(ClipStore& store, qint64 clip_id, qint64 current_category_id,
                       qint64 trash_id);

// True when the Trash holds at least one clip (enables "Empty Trash" at start).
bool TrashHasClips(const ClipStore& store, qint64 trash_id);
// Deletes every clip whose CatID is the Trash's, shown or not, as one
// transaction. Returns how many were deleted.
int DeleteTrashedClips(ClipStore& store, qint64 trash_id);

}  // namespace scrapwell
