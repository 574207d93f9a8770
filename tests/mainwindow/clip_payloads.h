#pragma once

// Clip payloads the window tests store, made as the program makes them, and
// the files kept in tests/fixtures.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include "picture/image_cache.h"

namespace scrapwell {

// The bytes of tests/fixtures/<name>; empty when it cannot be read.
inline QByteArray Fixture(const QString& name) {
  QFile file(qEnvironmentVariable("SCRAPWELL_FIXTURES") + "/" + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture of the given size as a stored "Bitmap" payload.
inline QByteArray BitmapPayload(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  ImageCache cache;
  cache.SetBitmap(image);
  return cache.SaveBitmap();
}

}  // namespace scrapwell
