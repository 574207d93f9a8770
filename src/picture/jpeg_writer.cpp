/*
 * Compresses a picture to JPEG in memory with libjpeg and can store the result in a file. Errors
 * inside libjpeg longjmp back to the setjmp point in EncodeJpeg, which destroys the compressor,
 * frees the output buffer and returns empty bytes.
 */
#include "picture/jpeg_writer.h"

#include <QSaveFile>
#include <cstdlib>

#include "picture/jpeg_errors.h"

namespace scrapwell {

QByteArray EncodeJpeg(const QImage& image, int quality) {
  if (image.isNull()) return QByteArray();
  // The picture is converted first so every scanline is three bytes per pixel, matching
  // input_components and JCS_RGB below.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct info{};
  jpeg::ErrorManager errors{};
  info.err = jpeg::InstallErrorManager(errors);
  unsigned char* buffer = nullptr;
  unsigned long buffer_size = 0;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return QByteArray();
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &buffer_size);
  info.image_width = JDIMENSION(rgb.width());
  info.image_height = JDIMENSION(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // Out-of-range quality is clamped: 0 becomes 1 and 150 becomes 100.
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray jpeg(reinterpret_cast<const char*>(buffer), qsizetype(buffer_size));
  std::free(buffer);
  return jpeg;
}

bool SaveJpeg(const QImage& image, const QString& path, int quality) {
  const QByteArray jpeg = EncodeJpeg(image, quality);
  if (jpeg.isEmpty()) return false;
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed open or a
  // short write leaves any existing file untouched.
  return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size() && file.commit();
}

}  // namespace scrapwell
