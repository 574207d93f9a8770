#pragma once

#include <QByteArray>
#include <QImage>

namespace scrapwell {

// A complete bitmap file of `image` (BITMAPFILEHEADER, BITMAPINFOHEADER,
// bottom-up rows): 24 bits per pixel, or 32 when the picture has
// transparency. Empty for a null image.
QByteArray EncodeBmp(const QImage& image);

}  // namespace scrapwell
