/*
 * Stores clips made from the hidden text and picture buffers. AddClip either appends the buffer's
 * text to the category's newest text clip or inserts a new record, with the payload chosen by
 * ClipPayloadOf and the search text by SearchTextOf. Comments are attached afterwards. The file
 * also rewrites an edited clip's payload and type, and empties the Trash after a confirmation.
 */
#include "clips/clip_commands.h"

#include "clips/busy_cursor.h"
#include "picture/image_cache.h"
#include "store/clip_date_format.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

bool IsTextLike(const QString& type) {
  // "Drop Files" counts as text-like because its payload is the text buffer's stream.
  return type == QLatin1String(kClipTypeText) || type == QLatin1String(kClipTypeRtf) ||
         type == QLatin1String(kClipTypeDropFiles);
}

// The newest text clip of the category, into which append mode adds.
std::optional<qint64> AppendTarget(const ClipStore& store, qint64 category_id) {
  const std::optional<ClipRef> newest = NewestClipInCategory(store, category_id);
  if (!newest) return std::nullopt;
  // A picture or file list loaded as text would be garbled: append only to text.
  if (newest->type != QLatin1String(kClipTypeText) && newest->type != QLatin1String(kClipTypeRtf)) {
    return std::nullopt;
  }
  return newest->id;
}

void AppendText(ClipStore& store, EditCache& edit_cache, qint64 clip_id) {
  // The new text must be read before Load replaces the buffer; in the other order the captured
  // text would be lost.
  const QString new_text = edit_cache.PlainText();
  edit_cache.Load(store.LoadClipPayload(clip_id));
  // The old text and the new text are joined by CR LF: "a" and "b" become "a\r\nb".
  edit_cache.SetText(edit_cache.PlainText() + QLatin1String("\r\n") + new_text);
  ReplaceClipPayloadAndSize(store, clip_id, edit_cache.StreamOut(), edit_cache.PlainText());
}

}  // namespace

QByteArray ClipPayloadOf(const QString& type, const EditCache& edit_cache,
                         const ImageCache& image_cache) {
  if (IsTextLike(type)) return edit_cache.StreamOut();
  if (type == QLatin1String(kClipTypeMetafile)) return image_cache.SaveMetafile();
  // Any type that is neither text-like nor a metafile is saved as a bitmap.
  return image_cache.SaveBitmap();
}

std::optional<QString> SearchTextOf(const QString& type, const EditCache& edit_cache) {
  if (IsPictureClipType(type)) return std::nullopt;
  return edit_cache.PlainText();
}

AddedClip AddClip(ClipStore& store, EditCache& edit_cache, const ImageCache& image_cache,
                  const NewClip& clip, bool append_mode, const CommentsPrompt& ask_comments,
                  const QDateTime& now, const LongStepRunner& run_insert) {
  const QString type = clip.type.trimmed();
  AddedClip added;
  // Only "Text" captures append, since RTF or file-list captures would lose their form.
  const std::optional<qint64> target = append_mode && type == QLatin1String(kClipTypeText)
                                           ? AppendTarget(store, clip.category_id)
                                           : std::nullopt;
  if (target) {
    AppendText(store, edit_cache, *target);
    added.clip_id = *target;
  } else {
    // The given comments go in with the clip: a crash right after the insert
    // must not keep the clip without them.
    ClipRecord record{
        clip.category_id, clip.name, clip.size, ClipDateText(now, UserLongTimeFormat()),
        clip.window,      clip.type, clip.url,  clip.comments};
    const QByteArray payload = ClipPayloadOf(type, edit_cache, image_cache);
    const std::optional<QString> search_text = SearchTextOf(type, edit_cache);
    // The lambda sets added.clip_id by reference, and it runs before `added` is returned.
    RunLongStep(run_insert,
                [&] { added.clip_id = InsertClip(store, record, payload, search_text); });
    added.inserted = true;
  }

  std::optional<QStringList> lines;
  // The prompt opens only when the rule asks and a callback exists. Its lines, joined by CR LF,
  // take precedence over any given comments.
  if (clip.ask_for_comments && ask_comments) lines = ask_comments();
  if (lines) {
    SetClipNotes(store, added.clip_id, lines->join(QLatin1String("\r\n")));
  } else if (!clip.comments.isEmpty() && !added.inserted) {
    SetClipNotes(store, added.clip_id, clip.comments);
  }
  return added;
}

QString RewriteClipPayload(ClipStore& store, qint64 clip_id, const QTextDocument& content,
                           EditCache::Mode mode, const QString& type) {
  const QByteArray payload = StreamOutDocument(content, mode);
  const QString plain_text = DocumentPlainText(content);
  // The new type is derived from the edited plain text, so a file list whose lines stop naming
  // files becomes "Text".
  const QString new_type = TypeAfterEdit(type, plain_text);
  RewriteClipRecord(store, clip_id, payload, new_type, plain_text);
  return new_type;
}

bool EmptyTrash(ClipStore& store, qint64 trash_id,
                const std::function<bool(const QString& question)>& confirm) {
  // On No the method returns before the busy cursor appears and deletes nothing.
  if (!confirm(QString::fromLatin1(kEmptyTrashQuestion))) return false;
  // The cursor is restored when `wait` leaves scope, even if the delete throws.
  BusyCursor wait;
  DeleteTrashedClips(store, trash_id);
  return true;
}

}  // namespace scrapwell
