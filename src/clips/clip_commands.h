#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <functional>
#include <optional>

#include "clips/run_while_answering.h"
#include "richtext/edit_cache.h"
#include "store/clip_records.h"

namespace scrapwell {

class ClipStore;
class ImageCache;

// A clip to store, as the capture (or a command) describes it.
struct NewClip {
  QString name;
  qint64 size = 0;
  bool ask_for_comments = false;
  QString comments;  // the HTML fragment of a capture, or empty
  qint64 category_id = 0;
  QString url;
  QString type;  // one of the kClipType... texts
  QString window;
};

// Shows the comments dialog ("Scrapwell Comments") on top of all windows and
// waits: its lines when closed with OK, nullopt otherwise.
using CommentsPrompt = std::function<std::optional<QStringList>()>;

// The payload a clip of `type` gets from the buffers: the text buffer's
// stream for text-like types, else the picture.
QByteArray ClipPayloadOf(const QString& type, const EditCache& edit_cache,
                         const ImageCache& image_cache);

// The plain text a clip of `type` is found by in a content search: the text
// buffer's for every type but the pictures, which have none.
std::optional<QString> SearchTextOf(const QString& type, const EditCache& edit_cache);

struct AddedClip {
  qint64 clip_id = 0;
  bool inserted = false;  // false: the text was appended to an existing clip
};

// Stores a new clip from `edit_cache` (text-like types) or `image_cache`
// (pictures), dated `now` in the user's long time format.
//
// Append mode with a "Text" clip adds the text, after a line break, to the
// newest clip of the category when that clip holds text ("Text" or "RTF");
// otherwise (an empty category, or a picture or file list on top) a new clip
// is made, so a copy is never lost. Comments go to the clip that holds the
// content. `ask_comments` may be empty when the clip does not ask for them.
// A new clip's record and payload are written through `run_insert` (a
// payload of many megabytes takes a while to write); the buffers are not
// used while it runs.
AddedClip AddClip(ClipStore& store, EditCache& edit_cache, const ImageCache& image_cache,
                  const NewClip& clip, bool append_mode, const CommentsPrompt& ask_comments,
                  const QDateTime& now = QDateTime::currentDateTime(),
                  const LongStepRunner& run_insert = {});

// Stores the edited content of a text-like clip in place of its payload (in
// one transaction: a failure keeps the old content), with its new size and
// type. Returns the type, which turns from "Drop Files" into "Text" once a
// line no longer names an existing file.
QString RewriteClipPayload(ClipStore& store, qint64 clip_id, const QTextDocument& content,
                           EditCache::Mode mode, const QString& type);

inline constexpr char kEmptyTrashQuestion[] =
    "Are you sure you want to permanently remove all items from the trash.";

// Asks `confirm` the kEmptyTrashQuestion (Yes = true) and then deletes every
// clip in the Trash under the hourglass cursor. Returns false when the user
// said No. On true the caller empties the clip list when it shows the Trash
// and disables "&Empty Trash" and the "Empty Trash" button.
bool EmptyTrash(ClipStore& store, qint64 trash_id,
                const std::function<bool(const QString& question)>& confirm);

}  // namespace scrapwell
