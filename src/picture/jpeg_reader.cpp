#include "picture/jpeg_reader.h"

#include <QFile>

#include "picture/jpeg_errors.h"

namespace scrapwell {
namespace {

// Only plain C state lives in this frame, so jumping back into it from
// libjpeg's error handler leaves nothing half-destroyed; the image is owned by
// the caller and discarded on failure.
bool DecodeJpeg(const QByteArray& bytes, QImage* out) {
  jpeg_decompress_struct info{};
  jpeg::ErrorManager errors{};
  info.err = jpeg::InstallErrorManager(errors);
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  *out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                QImage::Format_RGB888);
  if (out->isNull()) longjmp(errors.jump, 1);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

QImage ReadJpegFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QImage();
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return QImage();
  QImage image;
  if (!DecodeJpeg(bytes, &image)) return QImage();
  return image;
}

}  // namespace scrapwell
