#include "picture/bmp_file.h"

#include "picture/little_endian.h"

namespace scrapwell {
namespace {

constexpr int kFileHeaderSize = 14;
// Pictures larger than this in either direction are refused before
// decoding: a few bytes of header must not make us allocate gigabytes.
constexpr qint64 kMaxSide = 32768;
constexpr qint64 kMaxPixels = 64 * 1024 * 1024;

}  // namespace

bool IsBmpFile(const QByteArray& bytes) {
  if (bytes.size() < kFileHeaderSize + 12 || !bytes.startsWith("BM")) return false;
  const quint32 info_size = LittleEndianAt<quint32>(bytes, kFileHeaderSize);
  const bool known = info_size == 12 || info_size == 40 || info_size == 52 || info_size == 56 ||
                     info_size == 64 || info_size == 108 || info_size == 124;
  return known && kFileHeaderSize + qint64(info_size) <= bytes.size();
}

QImage DecodeBmp(const QByteArray& bytes) {
  if (!IsBmpFile(bytes)) return QImage();
  qint64 width = 0;
  qint64 height = 0;
  int bits_per_pixel = 0;
  quint32 compression = 0;
  if (LittleEndianAt<quint32>(bytes, kFileHeaderSize) == 12) {
    width = LittleEndianAt<quint16>(bytes, kFileHeaderSize + 4);
    height = LittleEndianAt<quint16>(bytes, kFileHeaderSize + 6);
    bits_per_pixel = LittleEndianAt<quint16>(bytes, kFileHeaderSize + 10);
  } else {
    width = LittleEndianAt<qint32>(bytes, kFileHeaderSize + 4);
    height = std::abs(qint64(LittleEndianAt<qint32>(bytes, kFileHeaderSize + 8)));
    bits_per_pixel = LittleEndianAt<quint16>(bytes, kFileHeaderSize + 14);
    compression = LittleEndianAt<quint32>(bytes, kFileHeaderSize + 16);
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      width * height > kMaxPixels) {
    return QImage();
  }
  // Uncompressed rows must all be there; a cut file is a damaged payload,
  // not a picture with a blank end.
  constexpr quint32 kRgb = 0, kBitfields = 3;
  if (compression == kRgb || compression == kBitfields) {
    const qint64 row_size = (width * bits_per_pixel + 31) / 32 * 4;
    if (qint64(LittleEndianAt<quint32>(bytes, 10)) + row_size * height > bytes.size())
      return QImage();
  }
  QImage image;
  if (!image.loadFromData(bytes, "BMP")) return QImage();
  return image;
}

}  // namespace scrapwell
