#pragma once

#include <QFont>
#include <QImage>
#include <QStringList>
#include <memory>

#include "printing/page_painting.h"

class QPaintDevice;
class QTextDocument;

namespace scrapwell {

// One selected clip as "Print Selected Clips" prints it: its text or its
// picture, and its comment lines (none when printed without comments).
struct PrintableClip {
  // Null for a picture. A private document, never the one the viewer shows:
  // the comments block is added to it.
  std::unique_ptr<QTextDocument> text;
  QImage picture;
  QStringList comments;
};

// The pages of one selected clip. Text goes inside one inch from the left,
// top and bottom edge and three quarters of an inch from the right edge; with
// comments it is followed by two empty lines, "Comments:", an empty line and
// the comment lines, in `comment_font`, black and plain. A picture (of
// screen pixels at `screen_dpi`) stands one inch from the left and top edge,
// made smaller to fit that area, with the comment lines from 30 screen
// pixels below it, continued on new pages past the bottom margin.
std::vector<PagePainter> ClipPages(PrintableClip clip, QPaintDevice& device, const Paper& paper,
                                   const QFont& comment_font, double screen_dpi);

// The text's area on the paper for a selected clip.
QRectF ClipTextArea(const Paper& paper);

}  // namespace scrapwell
