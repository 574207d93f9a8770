#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/search_index_file.h"

namespace scrapwell {

class ClipStore;

// The search index: the plain text of every clip that has text (pictures
// have none), in an FTS5 table with the trigram tokenizer. It lives in a
// file of its own beside the clip database, never inside it: other programs
// read the clip database and expect only its own tables there. The file is
// attached to the store's connections as "search", so a clip and its text
// commit together.
//
// The index is derived data: a missing or damaged file is made anew and
// filled again from the clips (search_index_sync.h in clips/), and until it
// is complete a content search reads the clips themselves.

// A clip's stamp (its record's size and date) and plain text, as read for
// the index.
struct IndexedText {
  qint64 clip_id = 0;
  QString stamp;
  QString text;
};

// Puts each text into the index in place of what it held for the clip, as
// one transaction on the statement connection, unless the clip changed
// meanwhile (gone, or another stamp) or the index has it with this stamp
// already (a capture or an edit wrote it after the text was read). Throws
// StoreError.
void AddMissingToSearchIndex(ClipStore& store, const std::vector<IndexedText>& texts);
// Takes out of the index the texts of clips that are no longer stored
// (deleted by another program that knows nothing of the index).
void DropFromSearchIndex(ClipStore& store, const std::vector<qint64>& clip_ids);

// A clip whose text the index lacks, or holds for an older stamp.
struct StaleClip {
  qint64 clip_id = 0;
  QString stamp;  // the record's now
};
// The clips with text in (`after_id`, `up_to_id`] that the index lacks or
// holds for another stamp (changed by a program that knows nothing of the
// index, or a database put back from a backup), ascending; nullopt when the
// read failed (the file locked too long by another program, say).
std::optional<std::vector<StaleClip>> ClipsMissingFromSearchIndex(const ClipStore& store,
                                                                  qint64 after_id, qint64 up_to_id);
// Ids in (`after_id`, `up_to_id`] that the index holds but the clips do not;
// nullopt when the read failed.
std::optional<std::vector<qint64>> IndexedClipsGone(const ClipStore& store, qint64 after_id,
                                                    qint64 up_to_id);
// The highest clip id stored and the highest the index holds (0 when none).
qint64 HighestClipId(const ClipStore& store);
qint64 HighestIndexedClipId(const ClipStore& store);
// "ok" when SQLite finds the index file sound, else what it found. It reads
// the whole file, so it is asked only after a run that did not end cleanly.
QString CheckSearchIndexFile(const ClipStore& store);
// Whether the run that used the index last ended cleanly; then marks the
// index as in use, until MarkSearchIndexClosed. The index is not synced to
// the disk with every write, so only a run that ended some other way (the
// machine went down) can have left it damaged.
bool SearchIndexClosedCleanly(ClipStore& store);
void MarkSearchIndexClosed(ClipStore& store);

// The ids, ascending, of clips whose indexed text holds `text` with ASCII
// letters compared without case (other letters exactly), in `category_id`
// or in every category when nullopt. `text` must have at least three
// characters, as the index finds texts by their trigrams. nullopt when the
// index could not be read.
std::optional<std::vector<qint64>> SearchIndexedText(const ClipStore& store, const QString& text,
                                                     std::optional<qint64> category_id);
// The same test on every indexed text, for a text too short for trigrams.
std::optional<std::vector<qint64>> ScanIndexedText(const ClipStore& store, const QString& text,
                                                   std::optional<qint64> category_id);

// The clips whose text is too long for the index (kLongestIndexedText), in
// `category_id` or all categories, ascending: a search reads their text.
std::optional<std::vector<qint64>> LongTextClips(const ClipStore& store,
                                                 std::optional<qint64> category_id);

}  // namespace scrapwell
