#pragma once

#include <QImage>
#include <QString>

namespace scrapwell {

// Encodes `image` as a baseline JPEG (libjpeg-turbo) at `quality` (1-100).
// Empty when the image is null or the encoder fails.
QByteArray EncodeJpeg(const QImage& image, int quality);

// Writes EncodeJpeg(image, quality) to `path`; false when encoding or
// writing fails (nothing half-written is left behind).
bool SaveJpeg(const QImage& image, const QString& path, int quality);

}  // namespace scrapwell
