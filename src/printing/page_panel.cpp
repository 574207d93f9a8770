/*
 * Shows one page of the preview. The stored PagePainter draws in paper pixels, and paintEvent
 * scales it to the widget's size and clips it to the paper. It then lays an optional inch grid and
 * a black border on top at widget scale. SetPage and SetGrid only store their values and ask for a
 * repaint.
 */
#include "printing/page_panel.h"

#include <QPainter>

namespace scrapwell {

// paintEvent fills the whole rectangle white first, so Qt need not clear the background.
PagePanel::PagePanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PagePanel::SetPage(PagePainter page, QSizeF paper_inches, double dpi_x, double dpi_y) {
  page_ = std::move(page);
  paper_inches_ = paper_inches;
  dpi_x_ = dpi_x;
  dpi_y_ = dpi_y;
  update();
}

void PagePanel::SetGrid(bool grid) {
  grid_ = grid;
  update();
}

void PagePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const double paper_width = paper_inches_.width() * dpi_x_;
  const double paper_height = paper_inches_.height() * dpi_y_;
  // With a paper size of zero there is nothing to scale to, so no page, grid or border is drawn.
  if (paper_width <= 0 || paper_height <= 0) return;
  painter.save();
  // Each axis is scaled on its own, so a panel with a different aspect ratio stretches the page.
  painter.scale(width() / paper_width, height() / paper_height);
  painter.setClipRect(QRectF(0, 0, paper_width, paper_height));
  if (page_) page_(painter);
  painter.restore();
  if (grid_) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(Qt::lightGray));
    // One inch of paper expressed in widget pixels on each axis.
    const double across = width() / paper_inches_.width();
    const double down = height() / paper_inches_.height();
    for (double x = across; x < width(); x += across)
      painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    for (double y = down; y < height(); y += down)
      painter.drawLine(QPointF(0, y), QPointF(width(), y));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  // The -1 keeps the border's right and bottom lines inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace scrapwell
