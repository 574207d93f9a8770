/*
 * Writes a picture as a complete BMP file in memory. The pixels are converted to 32-bit first. The
 * two headers are then filled in little-endian, and each row is copied bottom-up as blue, green,
 * red (and alpha) bytes. The buffer starts zero-filled, so any header field not written here stays
 * zero.
 */
#include "platform/bmp_writer.h"

#include <QtEndian>

namespace scrapwell {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

}  // namespace

QByteArray EncodeBmp(const QImage& image) {
  if (image.isNull()) return QByteArray();
  const QImage pixels =
      image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const int width = pixels.width();
  const int height = pixels.height();
  const int bytes_per_pixel = image.hasAlphaChannel() ? 4 : 3;
  // Rows are padded to a multiple of four bytes: a 5-pixel row at 3 bytes per pixel is 15 bytes,
  // rounded up to 16.
  const int row_size = (width * bytes_per_pixel + 3) & ~3;
  const quint32 data_offset = kFileHeaderSize + kInfoHeaderSize;
  const quint32 file_size = data_offset + quint32(row_size) * quint32(height);

  QByteArray bmp(file_size, '\0');
  char* out = bmp.data();
  out[0] = 'B';
  out[1] = 'M';
  qToLittleEndian<quint32>(file_size, out + 2);
  qToLittleEndian<quint32>(data_offset, out + 10);
  char* info = out + kFileHeaderSize;
  qToLittleEndian<quint32>(kInfoHeaderSize, info);
  qToLittleEndian<qint32>(width, info + 4);
  qToLittleEndian<qint32>(height, info + 8);  // positive: rows bottom-up
  qToLittleEndian<quint16>(1, info + 12);
  qToLittleEndian<quint16>(quint16(bytes_per_pixel * 8), info + 14);
  qToLittleEndian<quint32>(quint32(row_size) * quint32(height), info + 20);
  qToLittleEndian<qint32>(3780, info + 24);  // 96 dots per inch
  qToLittleEndian<qint32>(3780, info + 28);
  for (int y = 0; y < height; ++y) {
    // The first row stored in the file is the image's bottom line.
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(height - 1 - y));
    // The offset is computed in 64 bits so that y times row_size cannot overflow an int for tall
    // images.
    char* row = out + data_offset + qint64(y) * row_size;
    for (int x = 0; x < width; ++x) {
      *row++ = char(qBlue(line[x]));
      *row++ = char(qGreen(line[x]));
      *row++ = char(qRed(line[x]));
      if (bytes_per_pixel == 4) *row++ = char(qAlpha(line[x]));
    }
  }
  return bmp;
}

}  // namespace scrapwell
