#pragma once

#include <QImage>
#include <QString>

namespace scrapwell {

// Decodes a JPEG file with libjpeg. A null image when the file is missing or
// not a JPEG it can read; a damaged file never ends the program.
QImage ReadJpegFile(const QString& path);

}  // namespace scrapwell
