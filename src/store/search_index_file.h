#pragma once

#include <QString>

struct sqlite3;

namespace scrapwell {

// The search index's file (search_index.h): where it lives and how a
// connection attaches it. Kept apart from the index's reads and writes,
// which go through ClipStore, so that ClipStore can attach it.

// The index file that belongs to the clip database `database_path`
// ("<folder>/scrapwell-search.db3" for "<folder>/scrapwell.db3").
QString SearchIndexPathFor(const QString& database_path);

// Texts longer than this many characters are not broken into trigrams:
// that would take seconds and hundreds of megabytes for a copy of many
// megabytes. The index only lists such clips (INDEXED.LONG), and a search
// reads their text itself.
inline constexpr qsizetype kLongestIndexedText = 1 << 20;

// The form the index holds a text in, and is asked with: ASCII letters in
// capitals, every other character as it is. The index matches exactly, case
// and all, so a match between two such forms is the search's own notion of
// "ignoring case" (a to z only; "ä" and "Ä" stay different), with no second
// look at the text needed.
QString IndexedTextForm(QString text);

// Attaches the index file (made when missing, readable by its owner only)
// to `db` as "search" and creates its tables when missing: CLIPTEXT, the
// texts; INDEXED, every clip whose text is in, with the stamp (size and
// date) its record had then, so that a clip changed behind the index's back
// shows. The temporary view clip_stamps gives every clip's stamp now. With
// `follow_deletes`, a temporary trigger on that connection takes a clip's
// text out of the index in the same statement that deletes the clip, however
// the clip is deleted. Returns an error text, empty on success; on failure
// nothing stays attached.
QString AttachSearchIndexTo(sqlite3* db, const QString& index_path, bool follow_deletes);
// Undoes AttachSearchIndexTo on `db` (the trigger, then the file).
void DetachSearchIndexFrom(sqlite3* db);

}  // namespace scrapwell
