/*
 * Collects one \pict group into an RtfPicture. Reset starts a picture, ApplyWord records its
 * describing words, and HexText and Data append its bytes. Take then hands the picture over only
 * if it is whole, and resets for the next one. The damaged_ flag and a pending half byte carry
 * state between calls, so a picture's hex may arrive in several pieces.
 */
#include "richtext/rtf_picture_builder.h"

#include <algorithm>
#include <utility>

namespace scrapwell::rtf_internal {
namespace {

// One picture's bytes; a larger one is dropped, not read into memory.
constexpr qsizetype kMaxPictureBytes = 32 * 1024 * 1024;

}  // namespace

// Assigning a fresh builder returns picture_, has_kind_, damaged_ and half_byte_ to their defaults
// together.
void PictureBuilder::Reset() { *this = PictureBuilder(); }

void PictureBuilder::ApplyWord(const WordInfo& info, int param) {
  // Sizes and scales beyond these are no real picture's; they only have
  // to stay harmless.
  const int size = std::clamp(param, 0, 1000000);
  switch (info.word) {
    case Word::kPictureKind:
      picture_.kind = info.picture_kind;
      picture_.kind_param = std::clamp(param, 0, 1000);
      has_kind_ = true;
      break;
    case Word::kPictureWidth:
      picture_.width = size;
      break;
    case Word::kPictureHeight:
      picture_.height = size;
      break;
    case Word::kPictureGoalWidth:
      picture_.goal_width = size;
      break;
    case Word::kPictureGoalHeight:
      picture_.goal_height = size;
      break;
    case Word::kPictureScaleX:
      picture_.scale_x = std::clamp(param, 1, 10000);
      break;
    case Word::kPictureScaleY:
      picture_.scale_y = std::clamp(param, 1, 10000);
      break;
    case Word::kBitmapBitsPerPixel:
      picture_.ddb_bits_per_pixel = std::clamp(param, 1, 64);
      break;
    case Word::kBitmapPlanes:
      picture_.ddb_planes = std::clamp(param, 1, 64);
      break;
    case Word::kBitmapWidthBytes:
      picture_.ddb_width_bytes = size;
      break;
    default:
      break;  // words for the text have no meaning inside a picture
  }
}

void PictureBuilder::HexText(std::string_view text) {
  for (const char c : text) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
    const int value = HexValue(c);
    if (value < 0) {
      damaged_ = true;
      continue;
    }
    // A negative half_byte_ means no digit is waiting. With "4f", the 4 waits and the f completes
    // byte 0x4F, even across separate HexText calls.
    if (half_byte_ < 0) {
      half_byte_ = value;
    } else {
      Data(QByteArray(1, char(half_byte_ * 16 + value)));
      half_byte_ = -1;
    }
  }
}

void PictureBuilder::Data(const QByteArray& bytes) {
  if (damaged_) return;
  // Once over the cap, damaged_ stays set, so later data is ignored; clearing frees what was read.
  if (picture_.data.size() + bytes.size() > kMaxPictureBytes) {
    damaged_ = true;
    picture_.data.clear();
    return;
  }
  picture_.data += bytes;
}

std::optional<RtfPicture> PictureBuilder::Take() {
  // A picture with no kind word, a bad hex digit, an odd digit count or no data gives nullopt.
  // Reset runs either way.
  const bool whole = has_kind_ && !damaged_ && half_byte_ < 0 && !picture_.data.isEmpty();
  std::optional<RtfPicture> picture;
  if (whole) picture = std::move(picture_);
  Reset();
  return picture;
}

}  // namespace scrapwell::rtf_internal
