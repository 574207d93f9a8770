#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QTextDocument>
#include <QUrl>
#include <optional>

class QTextImageFormat;

namespace scrapwell {

// The picture formats an RTF \pict group can hold that we keep.
enum class RtfPictureKind {
  kPng,   // \pngblip
  kJpeg,  // \jpegblip
  kEmf,   // \emfblip: an enhanced metafile
  kWmf,   // \wmetafileN: a Windows metafile without its placeable header
  kDib,   // \dibitmapN: a device-independent bitmap without its file header
  kDdb,   // \wbitmapN: the bare bits of a device-dependent bitmap
};

// One picture as a \pict group carried it: the blip bytes exactly as read
// (they are written back unchanged, never re-encoded) and the words that
// say how to show them.
struct RtfPicture {
  RtfPictureKind kind = RtfPictureKind::kPng;
  int kind_param = 0;  // N of \wmetafileN, \dibitmapN, \wbitmapN
  int width = 0;       // \picw, \pich: pixels for bitmaps,
  int height = 0;      // hundredths of a millimetre for metafiles
  int goal_width = 0;  // \picwgoal, \pichgoal in twips; 0 when absent
  int goal_height = 0;
  int scale_x = 100;  // \picscalex, \picscaley in percent
  int scale_y = 100;
  int ddb_bits_per_pixel = 1;  // \wbmbitspixel, \wbmplanes, \wbmwidthbytes
  int ddb_planes = 1;
  int ddb_width_bytes = 0;
  QByteArray data;
  bool operator==(const RtfPicture&) const = default;
};

// The document resource type under which a picture's RtfPicture is kept,
// next to its image (QTextDocument::ImageResource).
inline constexpr int kRtfPictureResource = QTextDocument::UserResource + 17;

// Adds `picture` and the `image` that shows it to `document` under a name
// no other resource of the document has, and returns that name.
QUrl AddPictureResource(QTextDocument& document, const RtfPicture& picture, const QImage& image);

// The picture an image in `document` shows, when it came from RTF.
std::optional<RtfPicture> PictureOfImage(const QTextDocument& document,
                                         const QTextImageFormat& image);

// The {\pict ...} group of `picture`, its bytes as hex lines.
QByteArray RtfPictureGroup(const RtfPicture& picture);

}  // namespace scrapwell

Q_DECLARE_METATYPE(scrapwell::RtfPicture)
