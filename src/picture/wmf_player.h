#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace scrapwell {

// Draws a Windows metafile (standard header and records, without the
// placeable header) into `target`, mapping the logical rectangle `bounds`
// onto the whole image. Plays the records drawing programs commonly write:
// window origin and extent, pens, solid and hatched brushes, fonts, lines,
// rectangles, ellipses, polygons, poly-polygons and text. Other records are
// passed over. False when the header is not a metafile header.
bool PlayWmf(const QByteArray& wmf, const QRect& bounds, QImage& target);

}  // namespace scrapwell
