#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "richtext/edit_cache.h"

namespace scrapwell {

// One clip of a merge: its type and its stored payload.
struct ClipToMerge {
  QString type;
  QByteArray payload;
};

// The text of several clips merged into one, in the order they are added:
// each clip's plain text after a line break (CR LF) of its own, so the
// merged text starts with a line break. Pictures are left out; a merge of
// pictures only is empty. A payload is read as the text buffer reads it
// (rich text when it is an RTF document, plain text otherwise).
class ClipTextMerger {
 public:
  void Add(const QString& type, const QByteArray& payload);
  const QString& text() const { return text_; }

 private:
  EditCache cache_;
  QString text_;
};

// ClipTextMerger over `clips` in order.
QString MergeClipTexts(const std::vector<ClipToMerge>& clips);

// The length of `text` in characters, as the size of a merged clip: a
// character outside the Basic Multilingual Plane counts once.
qsizetype CharacterCount(const QString& text);

}  // namespace scrapwell
