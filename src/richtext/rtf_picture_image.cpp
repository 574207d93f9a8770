/*
 * Turns an RtfPicture into a QImage for display and works out the size it is laid out at.
 * RtfPictureImage picks a decoder by the picture's kind. PNG and JPEG go straight to QImageReader.
 * A DIB gets a bitmap file header put in front, and a DDB's rows are copied into a QImage.
 * Metafiles go to the caller's renderer, a WMF first wrapped by PlaceableWindowsMetafile. Each
 * decode through QImageReader checks the declared size before reading, and any null result becomes
 * a crossed grey placeholder sized by RtfPictureDisplaySize.
 */
#include "richtext/rtf_picture_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <algorithm>

namespace scrapwell {
namespace {

// A few header bytes must not make us allocate gigabytes.
constexpr int kMaxSide = 16384;
// 64 Mi pixels. Each side may pass kMaxSide and the picture still be refused: 16384 by 16384 is
// 256 Mi pixels.
constexpr qint64 kMaxPixels = 64 * 1024 * 1024;
constexpr double kTwipsPerPixel = 15.0;  // 1440 twips an inch, 96 pixels an inch
// 2540 hundredths of a millimetre an inch over 96 pixels, about 26.46 per pixel; metafile extents
// are divided by this.
constexpr double kHundredthMmPerPixel = 2540.0 / 96;
// The size used for placeholders and placeable headers when the picture gives neither goal nor
// natural size; kMaxPlaceholderSide caps a placeholder's side.
constexpr int kPlaceholderSide = 32;
constexpr int kMaxPlaceholderSide = 2048;

// Taking qint64 keeps width * height from overflowing; zero or negative sides, such as an invalid
// QSize, fail.
bool ReasonableSize(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}

QImage DecodeChecked(const QByteArray& bytes, const char* format) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // Only the header's size is read first, so a huge declared image is refused before any pixel
  // memory is allocated.
  const QSize size = reader.size();
  if (!ReasonableSize(size.width(), size.height())) return QImage();
  return reader.read();
}

void PutLittle32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

void PutLittle16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

// A bitmap file of a DIB: the 14-byte file header says where the pixels
// start, after the info header, the colour masks and the palette.
QImage DecodeDib(const QByteArray& dib) {
  // 16 bytes cover a 12-byte core header's bit count at offset 10; a 40-byte info header is
  // checked for its own length below.
  if (dib.size() < 16) return QImage();
  const quint32 info_size = qFromLittleEndian<quint32>(dib.constData());
  quint32 bits_per_pixel = 0;
  quint32 compression = 0;
  quint32 colors_used = 0;
  if (info_size == 12) {
    bits_per_pixel = qFromLittleEndian<quint16>(dib.constData() + 10);
  } else if (info_size >= 40 && dib.size() >= 40) {
    bits_per_pixel = qFromLittleEndian<quint16>(dib.constData() + 14);
    compression = qFromLittleEndian<quint32>(dib.constData() + 16);
    colors_used = qFromLittleEndian<quint32>(dib.constData() + 32);
  } else {
    return QImage();
  }
  // A header that claims more bytes than the DIB has is refused.
  if (info_size > quint32(dib.size())) return QImage();
  const quint32 entry_size = info_size == 12 ? 3 : 4;
  quint32 palette = 0;
  // For 8 bits or fewer the palette has colors_used entries, or 2 to the bits when that is 0: 4
  // bits and colors_used 0 give 16. Deeper images have only colors_used entries.
  if (bits_per_pixel <= 8)
    palette = colors_used != 0 ? colors_used : (1u << bits_per_pixel);
  else
    palette = colors_used;
  constexpr quint32 kBitfields = 3;
  // With a 40-byte header and bitfield compression, three 4-byte masks follow the header before
  // the palette.
  const quint32 masks = (info_size == 40 && compression == kBitfields) ? 12 : 0;
  // Where the pixels start in the file, with the palette capped at 256 entries; an 8-bit DIB with
  // a 40-byte header and colors_used 0 gives 14 + 40 + 0 + 256 * 4 = 1078.
  const qint64 offset =
      14 + qint64(info_size) + masks + qint64(std::min(palette, 256u)) * entry_size;
  // Refused when the pixels would start past the end of the file, which is 14 header bytes plus
  // the DIB.
  if (offset > 14 + dib.size()) return QImage();
  // The 14-byte file header: signature, total file size, four zero bytes, then the pixel offset.
  QByteArray file = "BM";
  PutLittle32(file, quint32(14 + dib.size()));
  PutLittle32(file, 0);
  PutLittle32(file, quint32(offset));
  file += dib;
  return DecodeChecked(file, "BMP");
}

// The bare rows of a device-dependent bitmap, top row first. Only the depths
// whose pixel layout does not depend on a device are drawn.
QImage DecodeDdb(const RtfPicture& picture) {
  if (!ReasonableSize(picture.width, picture.height) || picture.ddb_planes != 1) return QImage();
  QImage::Format format = QImage::Format_Invalid;
  switch (picture.ddb_bits_per_pixel) {
    case 1:
      format = QImage::Format_Mono;
      break;
    case 24:
      format = QImage::Format_BGR888;
      break;
    case 32:
      format = QImage::Format_RGB32;
      break;
    default:
      return QImage();
  }
  // min_row is the pixel bytes of a row, rounded up; row is the stride: ddb_width_bytes when
  // given, else min_row rounded up to even. Width 10 at 1 bit gives min_row 2, row 2; width 3 at
  // 24 bits gives min_row 9, row 10.
  const qint64 min_row = (qint64(picture.width) * picture.ddb_bits_per_pixel + 7) / 8;
  const qint64 row = picture.ddb_width_bytes > 0 ? picture.ddb_width_bytes : (min_row + 1) / 2 * 2;
  // All rows must fit in the data, so each row copied below lies inside it.
  if (row < min_row || row * picture.height > picture.data.size()) return QImage();
  QImage image(picture.width, picture.height, format);
  if (image.isNull()) return QImage();
  // Format_Mono needs a colour table: bit value 0 is black, 1 is white.
  if (format == QImage::Format_Mono) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < picture.height; ++y) {
    // Only min_row bytes are copied, leaving out the stride padding, since the QImage scan line
    // has its own stride.
    std::copy_n(picture.data.constData() + row * y, min_row, image.scanLine(y));
  }
  return image;
}

QImage Placeholder(const RtfPicture& picture) {
  // Sized as the picture would be laid out, 32 by 32 when it gives no size, then clamped to
  // 8..2048 a side.
  const QSizeF shown = RtfPictureDisplaySize(picture, QSize(kPlaceholderSide, kPlaceholderSide));
  const QSize size(std::clamp(qRound(shown.width()), 8, kMaxPlaceholderSide),
                   std::clamp(qRound(shown.height()), 8, kMaxPlaceholderSide));
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(230, 230, 230));
  QPainter painter(&image);
  painter.setPen(QColor(150, 150, 150));
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  painter.drawLine(0, 0, size.width() - 1, size.height() - 1);
  painter.drawLine(0, size.height() - 1, size.width() - 1, 0);
  return image;
}

// A null image from any branch makes RtfPictureImage fall back to the placeholder; an EMF or WMF
// without a renderer gives null as well.
QImage Decode(const RtfPicture& picture, const MetafileRenderer& render_metafile) {
  switch (picture.kind) {
    case RtfPictureKind::kPng:
      return DecodeChecked(picture.data, "PNG");
    case RtfPictureKind::kJpeg:
      return DecodeChecked(picture.data, "JPEG");
    case RtfPictureKind::kDib:
      return DecodeDib(picture.data);
    case RtfPictureKind::kDdb:
      return DecodeDdb(picture);
    case RtfPictureKind::kEmf:
      return render_metafile ? render_metafile(picture.data) : QImage();
    case RtfPictureKind::kWmf:
      return render_metafile ? render_metafile(PlaceableWindowsMetafile(picture)) : QImage();
  }
  return QImage();
}

}  // namespace

QImage RtfPictureImage(const RtfPicture& picture, const MetafileRenderer& render_metafile) {
  const QImage image = Decode(picture, render_metafile);
  return image.isNull() ? Placeholder(picture) : image;
}

// Goal size in twips wins, then the natural size (hundredths of a millimetre for metafiles, pixels
// otherwise), then image_size. A goal width of 2880 gives 192 pixels, and at scale_x 50 it gives
// 96.
QSizeF RtfPictureDisplaySize(const RtfPicture& picture, const QSize& image_size) {
  const bool metafile =
      picture.kind == RtfPictureKind::kEmf || picture.kind == RtfPictureKind::kWmf;
  double width = image_size.width();
  double height = image_size.height();
  if (picture.goal_width > 0 && picture.goal_height > 0) {
    width = picture.goal_width / kTwipsPerPixel;
    height = picture.goal_height / kTwipsPerPixel;
  } else if (picture.width > 0 && picture.height > 0) {
    width = metafile ? picture.width / kHundredthMmPerPixel : picture.width;
    height = metafile ? picture.height / kHundredthMmPerPixel : picture.height;
  }
  // Scales are percentages clamped to 1..1000, so a scale of 0 counts as 1%; each side of the
  // result is clamped to 1..16384 pixels.
  const double scale_x = std::clamp(picture.scale_x, 1, 1000) / 100.0;
  const double scale_y = std::clamp(picture.scale_y, 1, 1000) / 100.0;
  return QSizeF(std::clamp(width * scale_x, 1.0, double(kMaxSide)),
                std::clamp(height * scale_y, 1.0, double(kMaxSide)));
}

// The header: a fixed 32-bit value, a zero handle, a box from (0,0) to the display size in twips,
// 1440 units an inch, a zero reserved field, and a checksum.
QByteArray PlaceableWindowsMetafile(const RtfPicture& picture) {
  constexpr quint16 kTwipsPerInch = 1440;
  const QSizeF shown = RtfPictureDisplaySize(picture, QSize(kPlaceholderSide, kPlaceholderSide));
  // Clamped to 1..32767 so each value fits a positive signed 16-bit field; 192 pixels give 2880.
  const auto twips = [](double pixels) {
    return quint16(std::clamp(qRound(pixels * kTwipsPerPixel), 1, 32767));
  };
  QByteArray header;
  PutLittle32(header, 0x9AC6CDD7u);
  PutLittle16(header, 0);  // no handle
  for (const quint16 value :
       {quint16(0), quint16(0), twips(shown.width()), twips(shown.height()), kTwipsPerInch}) {
    PutLittle16(header, value);
  }
  PutLittle32(header, 0);
  // The checksum is the XOR of the ten 16-bit words written so far, 20 bytes.
  quint16 checksum = 0;
  for (int at = 0; at < header.size(); at += 2) {
    checksum ^= qFromLittleEndian<quint16>(header.constData() + at);
  }
  PutLittle16(header, checksum);
  return header + picture.data;
}

}  // namespace scrapwell
