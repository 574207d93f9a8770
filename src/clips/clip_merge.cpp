/*
 * Concatenates stored clips' plain text through one reused edit buffer, skipping pictures, and
 * counts characters with each surrogate pair counted once.
 */
#include "clips/clip_merge.h"

#include "store/clip_records.h"

namespace scrapwell {

void ClipTextMerger::Add(const QString& type, const QByteArray& payload) {
  if (IsPictureClipType(type)) return;
  cache_.Load(payload);
  text_ += QLatin1String("\r\n");
  text_ += cache_.PlainText();
  // The buffer holds no more than the clip being read.
  cache_.Clear();
}

qsizetype CharacterCount(const QString& text) {
  qsizetype count = 0;
  for (const QChar c : text) {
    // Only the low half of a pair is skipped: "a😀" is 3 code units and counts 2.
    if (!c.isLowSurrogate()) ++count;
  }
  return count;
}

QString MergeClipTexts(const std::vector<ClipToMerge>& clips) {
  ClipTextMerger merger;
  for (const ClipToMerge& clip : clips) merger.Add(clip.type, clip.payload);
  return merger.text();
}

}  // namespace scrapwell
