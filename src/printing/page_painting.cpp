/*
 * Builds the page painters used for both printing and preview. Rich text is cloned into a
 * PagedText and laid out once on the measuring printer as pages the size of the text area. Each
 * page is drawn later by translating the painter so that the page's slice of the one long layout
 * lands at the text area's corner. RichTextPages and TextAreaPages let all their page lambdas
 * share one PagedText through a shared_ptr, so the layout lives as long as the last page painter.
 * LinePages places plain lines itself, and PictureRect and PicturePainter scale a screen image
 * onto the paper.
 */
#include "printing/page_painting.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace scrapwell {
namespace {

// Top of the last line that shows something; -1 for a document of nothing
// but white space. Trailing empty paragraphs start no page. A line moved to
// the next page keeps its block's rectangle where the block began, so the
// line's own offset counts.
double LastContentLineTop(const QTextDocument& document) {
  const QAbstractTextDocumentLayout* layout = document.documentLayout();
  for (QTextBlock block = document.lastBlock(); block.isValid(); block = block.previous()) {
    // Blocks of only white space, and blocks without a layout or without lines, are skipped, so
    // trailing empty paragraphs never add a page.
    if (block.text().trimmed().isEmpty() || !block.layout() || block.layout()->lineCount() == 0) {
      continue;
    }
    const QTextLine last = block.layout()->lineAt(block.layout()->lineCount() - 1);
    // The block's rectangle top plus the line's own y gives the line's position in the whole
    // document.
    return layout->blockBoundingRect(block).top() + last.y();
  }
  return -1;
}

void PaintLine(QPainter& painter, const Paper& paper, const TTextOptions& options,
               const QString& text, const QFont& font, TextAlignment alignment, double top) {
  if (text.isEmpty()) return;
  // The font is sized in paper pixels, so the width measured here is in the same units as the
  // paper and the margins.
  const QFont pixel_font = PixelFont(font, paper.dpi_y);
  const QFontMetricsF metrics(pixel_font);
  const double width = metrics.horizontalAdvance(text);
  double left = paper.X(options.margin_left);
  // Right alignment ends the text at the right margin. Centering uses the whole paper width and
  // ignores both margins.
  if (alignment == TextAlignment::kRight) {
    left = paper.size.width() - paper.X(options.margin_right) - width;
  } else if (alignment == TextAlignment::kCenter) {
    left = (paper.size.width() - width) / 2;
  }
  painter.setFont(pixel_font);
  painter.setPen(Qt::black);
  // drawText takes the baseline, so adding the ascent puts the top of the text at `top`.
  painter.drawText(QPointF(left, top + metrics.ascent()), text);
}

}  // namespace

PagedText::PagedText(const QTextDocument& source, QPaintDevice& device, QSizeF page_size)
    : document_(source.clone()), page_size_(page_size) {
  document_->setUndoRedoEnabled(false);
  // A clip shown without word wrap is still printed inside the margins.
  QTextOption option = document_->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document_->setDefaultTextOption(option);
  // Measuring on the printer makes point sizes turn into printer pixels, the same units as
  // `page_size`.
  document_->documentLayout()->setPaintDevice(&device);
  // With no document margin, each page slice begins exactly at the text area's edge.
  document_->setDocumentMargin(0);
  document_->setPageSize(page_size_);
  // The result is ignored. The call forces the full layout that LastContentLineTop reads.
  document_->pageCount();  // lays the whole document out
  // The layout moves a line that would cross a page's end onto the next
  // page, so each line's top lies on the page it is printed on.
  const double last_top = LastContentLineTop(*document_);
  // For example, with a page height of 900 and a last top of 1850, floor(2.05) + 1 gives 3 pages.
  // A blank document gives -1, floor(-1/900) + 1 = 0, and the max raises that to 1.
  page_count_ = std::max(1, static_cast<int>(std::floor(last_top / page_size_.height())) + 1);
}

PagedText::~PagedText() = default;

void PagedText::PaintPage(QPainter& painter, int index, QPointF origin) const {
  // Page `index` is the band from `top` to `top` + page height of the single long layout.
  const double top = index * page_size_.height();
  painter.save();
  // This shift maps document y = `top` onto `origin`'s y, so the page's band is drawn at `origin`.
  painter.translate(origin.x(), origin.y() - top);
  const QRectF page(QPointF(0, top), page_size_);
  QAbstractTextDocumentLayout::PaintContext context;
  // Lines are drawn when they meet this rectangle: a line of the page
  // before or after that merely touches the page's edge must not be, or its
  // text, though clipped away, would be in the printed file twice.
  context.clip = page.adjusted(0, 0.5, 0, -0.5);
  context.palette.setColor(QPalette::Text, Qt::black);
  // IntersectClip keeps any clip the caller already set, such as the preview's paper clip.
  painter.setClipRect(page, Qt::IntersectClip);
  document_->documentLayout()->draw(&painter, context);
  painter.restore();
}

QRectF TextRect(const Paper& paper, const TTextOptions& options) {
  const double left = paper.X(options.margin_left);
  const double top = paper.Y(options.margin_top);
  const double width = paper.size.width() - left - paper.X(options.margin_right);
  const double height = paper.size.height() - top - paper.Y(options.margin_bottom);
  // At 96 dpi the quarter-inch floor is 24 pixels each way.
  return QRectF(left, top, std::max(width, paper.X(0.25)), std::max(height, paper.Y(0.25)));
}

QFont PixelFont(const QFont& font, double dpi_y) {
  QFont sized(font);
  // pointSizeF is not positive for a font set in pixels. Such a font is turned into points at 96
  // pixels per inch. For example, 12 pt at 600 dpi becomes lround(12 * 600 / 72) = 100 pixels, and
  // the result is never below 1.
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96;
  sized.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi_y / 72.0))));
  return sized;
}

void PaintDecorations(QPainter& painter, const Paper& paper, const TTextOptions& options,
                      int page_number) {
  const double header_line = paper.Y(options.header_margin);
  // The footer's margin is measured up from the paper's bottom edge and gives the top of the
  // footer text.
  const double footer_line = paper.size.height() - paper.Y(options.footer_margin);
  painter.save();
  PaintLine(painter, paper, options, options.header_text, options.header_font,
            options.header_alignment, header_line);
  PaintLine(painter, paper, options, options.footer_text, options.footer_font,
            options.footer_alignment, footer_line);
  if (options.page_number_position != PageNumberPosition::kNone) {
    // The page number shares the header's or the footer's line, so its own alignment decides where
    // it sits on that line.
    const double line =
        options.page_number_position == PageNumberPosition::kTop ? header_line : footer_line;
    PaintLine(painter, paper, options, PageNumberText(options.page_number_text, page_number),
              options.page_number_font, options.page_number_alignment, line);
  }
  painter.restore();
}

std::vector<PagePainter> RichTextPages(const QTextDocument& source, QPaintDevice& device,
                                       const Paper& paper, const TTextOptions& options) {
  const QRectF area = TextRect(paper, options);
  // Paper and options are captured by value in each lambda, so the pages do not depend on the
  // caller's objects.
  auto text = std::make_shared<const PagedText>(source, device, area.size());
  std::vector<PagePainter> pages;
  for (int index = 0; index < text->PageCount(); ++index) {
    pages.push_back([text, index, area, paper, options](QPainter& painter) {
      // Page numbers shown to the reader start at 1.
      PaintDecorations(painter, paper, options, index + 1);
      text->PaintPage(painter, index, area.topLeft());
    });
  }
  return pages;
}

std::vector<PagePainter> TextAreaPages(const QTextDocument& source, QPaintDevice& device,
                                       QRectF area) {
  auto text = std::make_shared<const PagedText>(source, device, area.size());
  std::vector<PagePainter> pages;
  for (int index = 0; index < text->PageCount(); ++index) {
    pages.push_back([text, index, area](QPainter& painter) {
      text->PaintPage(painter, index, area.topLeft());
    });
  }
  return pages;
}

std::vector<PagePainter> LinePages(const Paper& paper, const LineBlock& block,
                                   PagePainter first_page) {
  struct Placed {
    QString text;
    double top;
  };
  const QFont font = PixelFont(block.font, paper.dpi_y);
  const QFontMetricsF metrics(font);
  const int height = static_cast<int>(std::lround(metrics.height()));
  // For example, a line height of 30 gives a step of 30 + 10 = 40.
  const int step = height + height / 3;
  std::vector<std::vector<Placed>> placed(1);
  // A page takes at least one line, so that pages always end.
  bool page_has_content = static_cast<bool>(first_page);
  double top = block.first_top;
  for (const QString& line : block.lines) {
    // The test uses the line's bottom edge, so a line is kept on the page only when all of it lies
    // above `bottom`.
    if (page_has_content && top + height > block.bottom) {
      placed.emplace_back();
      top = block.next_top;
    }
    placed.back().push_back({line, top});
    page_has_content = true;
    top += step;
  }
  std::vector<PagePainter> pages;
  // With no lines and no `first_page` the result is empty. With only `first_page`, the result is
  // one page that holds just that painter.
  if (!page_has_content) return pages;
  const double ascent = metrics.ascent();
  for (size_t index = 0; index < placed.size(); ++index) {
    // Each lambda gets its own copy of its page's lines. `first_page` goes only under page 0.
    pages.push_back([lines = placed[index], font, ascent, left = block.left,
                     under = index == 0 ? first_page : PagePainter()](QPainter& painter) {
      if (under) under(painter);
      painter.save();
      painter.setFont(font);
      painter.setPen(Qt::black);
      for (const Placed& line : lines)
        painter.drawText(QPointF(left, line.top + ascent), line.text);
      painter.restore();
    });
  }
  return pages;
}

QRectF PictureRect(QSize pixels, double screen_dpi, const Paper& paper, QRectF area) {
  // For example, 960 screen pixels at 96 dpi on a 600 dpi printer become 6000 paper pixels.
  const QSizeF size(pixels.width() * paper.dpi_x / screen_dpi,
                    pixels.height() * paper.dpi_y / screen_dpi);
  double scale = 1;
  if (size.width() > area.width()) scale = area.width() / size.width();
  // The height test uses the height already scaled for width, so the smaller of the two scales is
  // kept. For example, 6000×3000 in a 3000×1000 area gives 0.5 and then 1/3.
  if (size.height() * scale > area.height()) scale = area.height() / size.height();
  return QRectF(area.topLeft(), size * scale);
}

PagePainter PicturePainter(QImage picture, QRectF rect) {
  return
      [picture = std::move(picture), rect](QPainter& painter) { painter.drawImage(rect, picture); };
}

}  // namespace scrapwell
