#include "picture/metafile.h"

#include <emf2svg.h>

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>

#include "picture/little_endian.h"
#include "picture/wmf_player.h"

namespace scrapwell {
namespace {

constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrEof = 14;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kEmfHeaderMinSize = 88;
// EMR_HEADER fields that point into the header record.
constexpr int kEmfDescriptionLength = 60;  // UTF-16 characters
constexpr int kEmfDescriptionOffset = 64;
constexpr int kEmfPixelFormatSize = 88;  // header extension 1 (100 bytes)
constexpr int kEmfPixelFormatOffset = 92;
constexpr quint64 kEmfHeaderExtension1Size = 100;
constexpr quint64 kPixelFormatDescriptorSize = 40;
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableHeaderSize = 22;
constexpr int kScreenDpi = 96;
// Rendering beyond this many pixels per side is scaled down.
constexpr int kMaxRenderSide = 4096;

// The description and the pixel format descriptor lie inside the header
// record, past the fields before them. The converter's own check lets an
// empty description at the very end of the file through, and it then reads
// on past the end for a terminator. Sums in 64 bits: a huge offset cannot
// wrap around.
bool HeaderOffsetsAreInside(const QByteArray& bytes, quint64 header_size) {
  const quint64 description_length = LittleEndianAt<quint32>(bytes, kEmfDescriptionLength);
  const quint64 description_offset = LittleEndianAt<quint32>(bytes, kEmfDescriptionOffset);
  if ((description_length != 0 || description_offset != 0) &&
      (description_offset < quint64(kEmfHeaderMinSize) ||
       description_offset + 2 * description_length > header_size))
    return false;
  // The header's own fields end where its description begins; extension 1,
  // which holds the pixel format, is there only when they reach its end.
  const quint64 fields_end =
      description_length != 0 ? std::min(header_size, description_offset) : header_size;
  if (fields_end < kEmfHeaderExtension1Size) return true;
  const quint64 pixel_format_size = LittleEndianAt<quint32>(bytes, kEmfPixelFormatSize);
  const quint64 pixel_format_offset = LittleEndianAt<quint32>(bytes, kEmfPixelFormatOffset);
  return pixel_format_size == 0 || (pixel_format_size >= kPixelFormatDescriptorSize &&
                                    pixel_format_offset >= kEmfHeaderExtension1Size &&
                                    pixel_format_offset + pixel_format_size <= header_size);
}

// Every record must lie inside the file and the chain must end with EMR_EOF:
// the converter trusts record sizes, so a broken chain never reaches it.
bool IsWellFormedEmf(const QByteArray& bytes) {
  if (bytes.size() < kEmfHeaderMinSize) return false;
  if (LittleEndianAt<quint32>(bytes, 0) != kEmrHeader ||
      LittleEndianAt<quint32>(bytes, 40) != kEmfSignature)
    return false;
  const quint32 header_size = LittleEndianAt<quint32>(bytes, 4);
  if (header_size < kEmfHeaderMinSize || header_size > quint32(bytes.size())) return false;
  if (!HeaderOffsetsAreInside(bytes, header_size)) return false;
  qsizetype offset = 0;
  while (offset + 8 <= bytes.size()) {
    const quint32 type = LittleEndianAt<quint32>(bytes, offset);
    const quint32 size = LittleEndianAt<quint32>(bytes, offset + 4);
    if (size < 8 || size % 4 != 0 || size > quint32(bytes.size() - offset)) return false;
    if (type == kEmrEof) return true;
    offset += size;
  }
  return false;
}

bool IsPlaceableWmf(const QByteArray& bytes) {
  if (bytes.size() < kPlaceableHeaderSize + 18 ||
      LittleEndianAt<quint32>(bytes, 0) != kPlaceableKey)
    return false;
  const int width = LittleEndianAt<qint16>(bytes, 10) - LittleEndianAt<qint16>(bytes, 6);
  const int height = LittleEndianAt<qint16>(bytes, 12) - LittleEndianAt<qint16>(bytes, 8);
  const quint16 header_words = LittleEndianAt<quint16>(bytes, kPlaceableHeaderSize + 2);
  return width != 0 && height != 0 && LittleEndianAt<quint16>(bytes, 14) != 0 && header_words == 9;
}

QSize EmfPixelSize(const QByteArray& bytes) {
  // rclFrame in 0.01 mm, scaled by the reference device's pixels per mm.
  const qint64 frame_width =
      qint64(LittleEndianAt<qint32>(bytes, 32)) - LittleEndianAt<qint32>(bytes, 24);
  const qint64 frame_height =
      qint64(LittleEndianAt<qint32>(bytes, 36)) - LittleEndianAt<qint32>(bytes, 28);
  const qint64 device_x = LittleEndianAt<qint32>(bytes, 72),
               device_y = LittleEndianAt<qint32>(bytes, 76);
  const qint64 mm_x = LittleEndianAt<qint32>(bytes, 80), mm_y = LittleEndianAt<qint32>(bytes, 84);
  qint64 width = 0, height = 0;
  if (device_x > 0 && device_y > 0 && mm_x > 0 && mm_y > 0) {
    width = (std::abs(frame_width) * device_x + mm_x * 50) / (mm_x * 100);
    height = (std::abs(frame_height) * device_y + mm_y * 50) / (mm_y * 100);
  } else {
    width = (std::abs(frame_width) * kScreenDpi + 1270) / 2540;
    height = (std::abs(frame_height) * kScreenDpi + 1270) / 2540;
  }
  if (width <= 0 || height <= 0) {
    // No frame: the bounds in device pixels, inclusive.
    width = qint64(LittleEndianAt<qint32>(bytes, 16)) - LittleEndianAt<qint32>(bytes, 8) + 1;
    height = qint64(LittleEndianAt<qint32>(bytes, 20)) - LittleEndianAt<qint32>(bytes, 12) + 1;
  }
  if (width <= 0 || height <= 0 || width > INT_MAX / 4 || height > INT_MAX / 4) return QSize();
  return QSize(int(width), int(height));
}

QSize WmfPixelSize(const QByteArray& bytes) {
  const int units_per_inch = LittleEndianAt<quint16>(bytes, 14);
  const qint64 width =
      std::abs(LittleEndianAt<qint16>(bytes, 10) - LittleEndianAt<qint16>(bytes, 6));
  const qint64 height =
      std::abs(LittleEndianAt<qint16>(bytes, 12) - LittleEndianAt<qint16>(bytes, 8));
  return QSize(
      int(std::max<qint64>(1, (width * kScreenDpi + units_per_inch / 2) / units_per_inch)),
      int(std::max<qint64>(1, (height * kScreenDpi + units_per_inch / 2) / units_per_inch)));
}

QSize RenderSize(QSize size) {
  if (size.width() > kMaxRenderSide || size.height() > kMaxRenderSide) {
    size.scale(kMaxRenderSide, kMaxRenderSide, Qt::KeepAspectRatio);
  }
  return size.expandedTo(QSize(1, 1));
}

QImage RenderEmf(const QByteArray& bytes, QSize size) {
  generatorOptions options{};
  char name_space[] = "";
  options.nameSpace = name_space;
  options.emfplus = true;
  options.svgDelimiter = true;
  options.imgWidth = size.width();
  options.imgHeight = size.height();
  char* svg = nullptr;
  size_t svg_length = 0;
  // The converter takes a non-const buffer, and gets a copy without the
  // description, which takes no part in drawing: past its first string the
  // converter measures the rest by the whole description's length again, so
  // that it refuses files whose first string is long.
  QByteArray input = bytes;
  qToLittleEndian<quint32>(0, input.data() + kEmfDescriptionLength);
  qToLittleEndian<quint32>(0, input.data() + kEmfDescriptionOffset);
  const int ok = emf2svg(input.data(), size_t(input.size()), &svg, &svg_length, &options);
  const QByteArray document =
      (ok && svg != nullptr) ? QByteArray(svg, qsizetype(svg_length)) : QByteArray();
  std::free(svg);
  if (document.isEmpty()) return QImage();
  QSvgRenderer renderer(document);
  if (!renderer.isValid()) return QImage();
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

}  // namespace

MetafileKind DetectMetafile(const QByteArray& bytes) {
  if (IsWellFormedEmf(bytes)) return MetafileKind::kEnhanced;
  if (IsPlaceableWmf(bytes)) return MetafileKind::kPlaceableWindows;
  return MetafileKind::kNone;
}

QSize MetafilePixelSize(const QByteArray& bytes) {
  switch (DetectMetafile(bytes)) {
    case MetafileKind::kEnhanced:
      return EmfPixelSize(bytes);
    case MetafileKind::kPlaceableWindows:
      return WmfPixelSize(bytes);
    case MetafileKind::kNone:
      break;
  }
  return QSize();
}

QImage RenderMetafile(const QByteArray& bytes) {
  const QSize size = MetafilePixelSize(bytes);
  if (size.isEmpty()) return QImage();
  const QSize render_size = RenderSize(size);
  if (DetectMetafile(bytes) == MetafileKind::kEnhanced) return RenderEmf(bytes, render_size);
  QImage image(render_size, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (!PlayWmf(bytes.mid(kPlaceableHeaderSize),
               QRect(LittleEndianAt<qint16>(bytes, 6), LittleEndianAt<qint16>(bytes, 8),
                     LittleEndianAt<qint16>(bytes, 10) - LittleEndianAt<qint16>(bytes, 6),
                     LittleEndianAt<qint16>(bytes, 12) - LittleEndianAt<qint16>(bytes, 8)),
               image)) {
    return QImage();
  }
  return image;
}

}  // namespace scrapwell
