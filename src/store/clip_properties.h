#pragma once

#include <QString>
#include <optional>

namespace scrapwell {

class ClipStore;

// The fields of a clip that its properties dialog edits, as they are
// stored: texts as typed (not trimmed), the hotkey value in its stored form
// (empty for none, see hotkey_text.h) and the hotkey action (0 copy,
// 1 paste, 2 type; always 0 without a hotkey).
struct ClipPropertyValues {
  QString name;
  QString window;
  QString url;
  QString notes;
  QString hotkey_chars;
  int hotkey_action = 0;
  bool operator==(const ClipPropertyValues&) const = default;
};

// What the dialog shows besides: the stored Type, Size and Date texts.
struct ClipProperties {
  ClipPropertyValues values;
  QString type;
  QString size;
  QString date;
};

// The clip's properties; nullopt when there is no such clip (or it cannot be
// read). NULL columns read as empty text and 0. Never throws.
std::optional<ClipProperties> ReadClipProperties(const ClipStore& store, qint64 clip_id);

// True when a clip other than `clip_id` holds the hotkey value. Two clips
// with one value would share one registration, so the second never fires.
// Throws StoreError when the check cannot read: an answer it did not get
// must not let a taken hotkey through.
bool HotkeyTakenByAnotherClip(const ClipStore& store, const QString& hotkey_chars, qint64 clip_id);

enum class PropertiesWrite {
  kWritten,
  kHotkeyTaken,  // another clip holds the hotkey; nothing was written
  kClipGone,     // the clip was deleted meanwhile; nothing was written
};
// Writes the six fields of the clip in one transaction, after checking (in
// that same transaction, so no other write comes between) that no other
// clip holds a non-empty hotkey value. Throws StoreError when writing or the
// check fails; nothing is written then.
PropertiesWrite WriteClipProperties(ClipStore& store, qint64 clip_id,
                                    const ClipPropertyValues& values);

}  // namespace scrapwell
