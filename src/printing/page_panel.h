#pragma once

#include <QSizeF>
#include <QWidget>

#include "printing/page_painting.h"

namespace scrapwell {

// One sheet in the preview: white paper with the page painted onto it,
// scaled from the document's paper coordinates to the panel's size, and the
// optional grid of silver lines one inch apart.
class PagePanel : public QWidget {
  Q_OBJECT
 public:
  explicit PagePanel(QWidget* parent = nullptr);

  // The page to show (empty: blank paper), the paper's size in inches and
  // the pixels per inch of the page's coordinates.
  void SetPage(PagePainter page, QSizeF paper_inches, double dpi_x, double dpi_y);
  void SetGrid(bool grid);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PagePainter page_;
  QSizeF paper_inches_{8.5, 11};
  double dpi_x_ = 96;
  double dpi_y_ = 96;
  bool grid_ = false;
};

}  // namespace scrapwell
