#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "printing/text_options.h"

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace scrapwell {

// A sheet of paper as the page painters see it: its size in device pixels
// of the measuring printer, origin at the paper's top-left corner, and that
// printer's pixels per inch.
struct Paper {
  QSizeF size;
  double dpi_x = 96;
  double dpi_y = 96;

  double X(double inches) const { return inches * dpi_x; }
  double Y(double inches) const { return inches * dpi_y; }
};

// Paints one page onto a painter whose coordinates are the paper's device
// pixels. A page is painted whenever it is shown or printed, so the preview
// and the printer run the same code.
using PagePainter = std::function<void(QPainter&)>;

// What is printed or previewed: a title for the print job and its pages.
struct PrintDocument {
  QString title;
  Paper paper;
  std::vector<PagePainter> pages;

  int PageCount() const { return static_cast<int>(pages.size()); }
};

// A private copy of a rich text laid out over pages of `page_size` device
// pixels on `device` (the measuring printer, whose resolution turns points
// into pixels). A line never straddles two pages; pages after the last one
// with something on it are not counted.
class PagedText {
 public:
  PagedText(const QTextDocument& source, QPaintDevice& device, QSizeF page_size);
  ~PagedText();
  PagedText(const PagedText&) = delete;
  PagedText& operator=(const PagedText&) = delete;

  int PageCount() const { return page_count_; }
  // Paints page `index` (from 0) with its top-left corner at `origin`.
  void PaintPage(QPainter& painter, int index, QPointF origin) const;

 private:
  std::unique_ptr<QTextDocument> document_;
  QSizeF page_size_;
  int page_count_ = 1;
};

// The text rectangle of the options on `paper`: inside the four margins.
// Never smaller than a quarter inch each way, so that margins wider than the
// paper still give pages that end.
QRectF TextRect(const Paper& paper, const TTextOptions& options);

// `font` sized in pixels for `dpi_y` pixels per inch: text a page painter
// draws has the same size on the printer and, scaled, in the preview.
QFont PixelFont(const QFont& font, double dpi_y);

// The header, the footer and the page number text of page `page_number`.
void PaintDecorations(QPainter& painter, const Paper& paper, const TTextOptions& options,
                      int page_number);

// The rich text laid out inside the margins of `options`, each page with
// its decorations.
std::vector<PagePainter> RichTextPages(const QTextDocument& source, QPaintDevice& device,
                                       const Paper& paper, const TTextOptions& options);
// The rich text laid out inside `area`, nothing else on the pages.
std::vector<PagePainter> TextAreaPages(const QTextDocument& source, QPaintDevice& device,
                                       QRectF area);

// Lines of text one under the other, each the font's height plus a third
// of it below the previous, their left edge at `left`. The first page's
// lines start at `first_top`; a line that would reach below `bottom` goes
// to a new page, whose lines start at `next_top`. `first_page` (may be
// empty) is painted under the first page's lines.
struct LineBlock {
  QStringList lines;
  QFont font;
  double left = 0;
  double first_top = 0;
  double next_top = 0;
  double bottom = 0;
};
std::vector<PagePainter> LinePages(const Paper& paper, const LineBlock& block,
                                   PagePainter first_page = {});

// Where a picture of `pixels` screen pixels is drawn: sized from the
// screen's `screen_dpi` to the paper's resolution, its top-left corner at
// `area`'s, and made smaller, keeping its aspect ratio, when it would not
// fit inside `area`.
QRectF PictureRect(QSize pixels, double screen_dpi, const Paper& paper, QRectF area);
// Paints `picture` stretched into `rect`.
PagePainter PicturePainter(QImage picture, QRectF rect);

}  // namespace scrapwell
