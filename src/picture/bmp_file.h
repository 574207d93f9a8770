#pragma once

#include <QByteArray>
#include <QImage>

// The bitmap file writer is shared with the clipboard's bitmap conversion and
// lives in the lowest layer; its EncodeBmp is part of this header's interface.
#include "platform/bmp_writer.h"

namespace scrapwell {

// True when `bytes` starts like a Windows bitmap file: "BM", then an info
// header of a known size inside the bytes.
bool IsBmpFile(const QByteArray& bytes);

// The picture of a complete bitmap file; a null image when the file is not
// a bitmap or cannot be decoded.
QImage DecodeBmp(const QByteArray& bytes);

}  // namespace scrapwell
