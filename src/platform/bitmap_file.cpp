#include "platform/bitmap_file.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace scrapwell {
namespace {

std::optional<QByteArray> Encode(const QImage& image, const char* format) {
  if (image.isNull()) return std::nullopt;
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<QByteArray> BmpFileFromImageData(const QByteArray& encoded) {
  const QImage image = QImage::fromData(encoded);
  if (image.isNull()) return std::nullopt;
  // A BMP file that decodes is already what the clipboard's readers expect.
  if (encoded.startsWith("BM")) return encoded;
  // BMP has no alpha channel in the form Windows programs read: flatten onto
  // white, as a paste into a document would show it.
  if (image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < flat.height(); ++y) {
      auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
      const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      for (int x = 0; x < flat.width(); ++x) {
        const int alpha = qAlpha(in[x]);
        out[x] = qRgb(qRed(in[x]) + 255 - alpha, qGreen(in[x]) + 255 - alpha,
                      qBlue(in[x]) + 255 - alpha);
      }
    }
    return Encode(flat, "BMP");
  }
  return Encode(image.convertToFormat(QImage::Format_RGB32), "BMP");
}

std::optional<QByteArray> PngFromBmpFile(const QByteArray& bmp_file) {
  return Encode(QImage::fromData(bmp_file, "BMP"), "PNG");
}

}  // namespace scrapwell
