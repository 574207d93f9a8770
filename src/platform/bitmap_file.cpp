#include "platform/bitmap_file.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "platform/bmp_writer.h"

namespace scrapwell {

std::optional<QByteArray> BmpFileFromImageData(const QByteArray& encoded) {
  const QImage image = QImage::fromData(encoded);
  if (image.isNull()) return std::nullopt;
  // A BMP file that decodes is already what the clipboard's readers expect.
  if (encoded.startsWith("BM")) return encoded;
  if (!image.hasAlphaChannel()) return EncodeBmp(image);
  // Windows programs read a clipboard bitmap without its alpha channel:
  // flatten onto white, as a paste into a document would show it, so the
  // file is the 24-bit kind.
  QImage flat(image.size(), QImage::Format_RGB32);
  const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < flat.height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < flat.width(); ++x) {
      const int alpha = qAlpha(in[x]);
      out[x] =
          qRgb(qRed(in[x]) + 255 - alpha, qGreen(in[x]) + 255 - alpha, qBlue(in[x]) + 255 - alpha);
    }
  }
  return EncodeBmp(flat);
}

std::optional<QByteArray> PngFromBmpFile(const QByteArray& bmp_file) {
  const QImage image = QImage::fromData(bmp_file, "BMP");
  if (image.isNull()) return std::nullopt;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "PNG");
  if (!writer.write(image)) return std::nullopt;
  return png;
}

}  // namespace scrapwell
