#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A picture of one colour, `width` x `height`, as a file in `format` ("PNG",
// "BMP"): what another program puts on the clipboard.
inline QByteArray SolidImageFile(int width, int height, const char* format,
                                 Qt::GlobalColor color = Qt::darkBlue) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}
