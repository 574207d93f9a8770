#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <functional>

#include "richtext/rtf_picture.h"

namespace scrapwell {

// Draws a metafile: an enhanced metafile, or a Windows metafile that starts
// with its placeable header. A null image when it cannot. The metafile
// converters live beside this library, not under it, so whoever reads RTF
// for showing hands one in.
using MetafileRenderer = std::function<QImage(const QByteArray& metafile)>;

// The image that shows `picture` in a document. PNG, JPEG and bitmaps are
// decoded here; metafiles through `render_metafile` when one is given.
// A picture that cannot be decoded (damaged, too large, a metafile without
// a renderer) is shown as a grey placeholder of its size.
QImage RtfPictureImage(const RtfPicture& picture, const MetafileRenderer& render_metafile);

// The size, in pixels at 96 per inch, at which `picture` is laid out: its
// goal size and scale when it has them, else its natural size.
QSizeF RtfPictureDisplaySize(const RtfPicture& picture, const QSize& image_size);

// `metafile` (a \wmetafile blip) behind a placeable header sized from
// `picture`, so that metafile readers can place it.
QByteArray PlaceableWindowsMetafile(const RtfPicture& picture);

}  // namespace scrapwell
