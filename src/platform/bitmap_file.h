#pragma once

#include <QByteArray>
#include <optional>

namespace scrapwell {

// A Windows bitmap (CF_BITMAP / CF_DIB) travels inside the program as a
// complete BMP file image: BITMAPFILEHEADER, BITMAPINFOHEADER, pixels.

// Turns an encoded picture that an X11 program offered (image/png, image/bmp,
// image/jpeg, ...) into a complete 24-bit BMP file, transparency flattened
// onto white. A BMP that already has its file header is kept as it is;
// nullopt when the bytes are no picture.
std::optional<QByteArray> BmpFileFromImageData(const QByteArray& encoded);

// The other way, for offering a stored bitmap to X11 programs: PNG bytes, or
// nullopt when `bmp_file` is no readable bitmap.
std::optional<QByteArray> PngFromBmpFile(const QByteArray& bmp_file);

}  // namespace scrapwell
