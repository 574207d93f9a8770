/*
 * Lays out one clip for printing. A text clip gets its comments appended and is split into pages
 * over the text area. A picture clip is scaled into that area, and its comment lines follow below
 * it, running onto later pages.
 */
#include "printing/clip_pages.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace scrapwell {
namespace {

// Each line becomes its own block at the document's end, so the two leading empty strings make two
// blank lines before the heading; the edit block groups all the insertions as one change.
void AppendComments(QTextDocument& text, const QStringList& comments, const QFont& font) {
  QTextCharFormat format;
  format.setFont(font);  // its own family and size, no style
  format.setForeground(Qt::black);
  QTextCursor cursor(&text);
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  const QStringList lines = QStringList{"", "", "Comments:", ""} + comments;
  for (const QString& line : lines) {
    cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(line, format);
  }
  cursor.endEditBlock();
}

}  // namespace

QRectF ClipTextArea(const Paper& paper) {
  return QRectF(paper.X(1), paper.Y(1), paper.size.width() - paper.X(1) - paper.X(0.75),
                paper.size.height() - 2 * paper.Y(1));
}

std::vector<PagePainter> ClipPages(PrintableClip clip, QPaintDevice& device, const Paper& paper,
                                   const QFont& comment_font, double screen_dpi) {
  const QRectF area = ClipTextArea(paper);
  if (clip.text) {
    if (!clip.comments.isEmpty()) AppendComments(*clip.text, clip.comments, comment_font);
    return TextAreaPages(*clip.text, device, area);
  }
  if (clip.picture.isNull()) return {};
  const QRectF rect = PictureRect(clip.picture.size(), screen_dpi, paper, area);
  PagePainter picture = PicturePainter(std::move(clip.picture), rect);
  if (clip.comments.isEmpty()) return {picture};
  // 30 screen pixels in printer units: at 96 screen dpi and 600 printer dpi, the comments start
  // 187.5 units below the picture.
  const LineBlock block{clip.comments, comment_font,
                        area.left(),   rect.bottom() + 30 * paper.dpi_y / screen_dpi,
                        area.top(),    area.bottom()};
  return LinePages(paper, block, std::move(picture));
}

}  // namespace scrapwell
