#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace scrapwell {

enum class MetafileKind { kNone, kEnhanced, kPlaceableWindows };

// Which metafile `bytes` holds: an enhanced metafile (EMR_HEADER with the
// " EMF" signature and a well-formed record chain) or a placeable Windows
// metafile (the 0x9AC6CDD7 key and a standard header).
MetafileKind DetectMetafile(const QByteArray& bytes);

// The picture's size in screen pixels (96 per inch) as its header gives it;
// an empty size when the bytes are no metafile.
QSize MetafilePixelSize(const QByteArray& bytes);

// Draws the metafile into an image of MetafilePixelSize (scaled down when
// that is unreasonably large) on a white background. A null image when the
// bytes cannot be rendered.
QImage RenderMetafile(const QByteArray& bytes);

}  // namespace scrapwell
