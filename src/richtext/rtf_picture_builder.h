#pragma once

#include <QByteArray>
#include <optional>
#include <string_view>

#include "richtext/rtf_control_words.h"
#include "richtext/rtf_picture.h"

namespace scrapwell::rtf_internal {

// Collects one picture from what its \pict group says: the words that
// describe it and its data, as hex digits or \bin bytes. Which text belongs
// to the group, and where the picture goes, is the parser's business; this
// keeps the picture and notices when its data is not whole. Only the reader
// uses it (see rtf_control_words.h).
class PictureBuilder {
 public:
  // Forgets everything collected so far: a new \pict group starts.
  void Reset();

  // A control word read directly inside the picture group. Its kind, sizes
  // and scales are kept, clamped to harmless values; words that have a
  // meaning only in text are ignored.
  void ApplyWord(const WordInfo& info, int param);

  // Picture data as hex digits; white space between them is allowed,
  // anything else damages the picture. A byte may span two calls.
  void HexText(std::string_view text);

  // Picture data as it is (\binN).
  void Data(const QByteArray& bytes);

  // The picture when it is of a kind we keep and its data is whole (no
  // damage, no half byte, not empty, within the size limit); nullopt
  // otherwise. Either way the builder is reset.
  std::optional<RtfPicture> Take();

 private:
  RtfPicture picture_;
  bool has_kind_ = false;
  bool damaged_ = false;
  int half_byte_ = -1;  // the first hex digit of a byte not yet complete
};

}  // namespace scrapwell::rtf_internal
