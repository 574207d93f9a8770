#pragma once

#include <QByteArray>
#include <QImage>

namespace scrapwell {

// True when `bytes` starts like a Windows bitmap file: "BM", then an info
// header of a known size inside the bytes.
bool IsBmpFile(const QByteArray& bytes);

// The picture of a complete bitmap file; a null image when the file is not
// a bitmap or cannot be decoded.
QImage DecodeBmp(const QByteArray& bytes);

// A complete bitmap file of `image`: 24 bits per pixel, or 32 when the
// picture has transparency.
QByteArray EncodeBmp(const QImage& image);

}  // namespace scrapwell
