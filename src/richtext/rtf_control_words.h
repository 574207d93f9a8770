#pragma once

#include <string_view>

#include "richtext/rtf_picture.h"

// The RTF reader's vocabulary: the control words it acts on and the
// character classes of RTF's syntax. Only the reader's own units include
// this header; what other libraries may use is in rtf_parser.h.
namespace scrapwell::rtf_internal {

// What a control word does. Several words share one meaning: \strike and
// \strikedl both strike through, every underline style means underline.
enum class Word {
  kPar,
  kLine,
  kTab,
  kCell,
  kRow,
  kNestCell,
  kNestRow,
  kRowDefaults,
  kCellRight,
  kInTable,
  kPicture,
  kPictureKind,
  kPictureWidth,
  kPictureHeight,
  kPictureGoalWidth,
  kPictureGoalHeight,
  kPictureScaleX,
  kPictureScaleY,
  kBitmapBitsPerPixel,
  kBitmapPlanes,
  kBitmapWidthBytes,
  kShapePicture,
  kPard,
  kPlain,
  kBold,
  kItalic,
  kUnderline,
  kUnderlineNone,
  kStrike,
  kFont,
  kFontSize,
  kForeground,
  kHighlight,
  kLeft,
  kCenter,
  kRight,
  kJustify,
  kLeftIndent,
  kRightIndent,
  kFirstIndent,
  kUnicode,
  kUnicodeSkip,
  kBin,
  kAnsiCodePage,
  kAnsi,
  kMac,
  kPc,
  kPca,
  kDefaultFont,
  kFontTable,
  kColorTable,
  kCharset,
  kRed,
  kGreen,
  kBlue,
  kListMarker,
  kListDefinition,
  kBulletLevel,
  kBodyLevel,
  kDecimal,
  kLowerAlpha,
  kUpperAlpha,
  kListOverride,
  kSkipDestination,  // a destination whose content is no document text
  kSpecialChar
};

struct WordInfo {
  Word word;
  char16_t special = 0;                                // the character of kSpecialChar words
  RtfPictureKind picture_kind = RtfPictureKind::kPng;  // of kPictureKind words
};

// The meaning of the control word `name`, given without its backslash and
// parameter and matched case-sensitively, as RTF names are; nullptr for a
// word the reader does not know, which it ignores. The table is built on
// first use and never changes, so the result stays valid.
const WordInfo* FindWord(std::string_view name);

// A control word's name is ASCII letters only; its parameter ASCII digits.
// These run for every byte of a document, so they stay inline.
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the hex digit `c` (\'hh escapes, picture data); -1 when `c`
// is none.
inline int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace scrapwell::rtf_internal
