/*
 * Paints the clip list's cells in two passes: the style draws everything but the text, then the
 * text is drawn from a QStaticText kept in a cache keyed by text, font, width and elide mode.
 * LaidOut builds or reuses those entries, paint uses them, and ShownText returns the very string
 * paint would draw.
 */
#include "mainwindow/list/clip_cell_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace scrapwell {
namespace {

// Each break character becomes one space, so the length stays the same: "a\r\nb" turns into "a
// b".
QString OneLine(QString text) {
  for (QChar& c : text) {
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      c = u' ';
    }
  }
  return text;
}

}  // namespace

// The returned reference points into the cache, and a later insertion may evict that entry, so it
// must be used before LaidOut is called again.
const QStaticText& ClipCellDelegate::LaidOut(const QString& text, const QFont& font, int width,
                                             Qt::TextElideMode mode) const {
  TextKey key{text, font, width, mode};
  if (const QStaticText* found = laid_out_.object(key)) return *found;
  // The text is elided before it is stored, so the cache holds the final visible string.
  auto laid_out =
      std::make_unique<QStaticText>(QFontMetrics(font).elidedText(OneLine(text), mode, width));
  laid_out->setTextFormat(Qt::PlainText);
  laid_out->setPerformanceHint(QStaticText::AggressiveCaching);
  // Lays the text out now for an untransformed painter rather than at its first draw.
  laid_out->prepare(QTransform(), font);
  QStaticText* kept = laid_out.release();
  // The cache owns the QStaticText from here on.
  laid_out_.insert(std::move(key), kept);
  return *kept;
}

QString ClipCellDelegate::ShownText(const QString& text, const QFont& font, int width,
                                    Qt::TextElideMode mode) const {
  return LaidOut(text, font, width, mode).text();
}

void ClipCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QWidget* widget = cell.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  const QString text = cell.text;
  // The style draws the background, the selection, the icon and the focus
  // frame; without a text it lays nothing out.
  cell.text.clear();
  // Clearing HasDisplay as well keeps the style from laying out any text; the text itself was
  // saved in `text`.
  cell.features &= ~QStyleOptionViewItem::HasDisplay;
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
  if (text.isEmpty()) return;

  // Where and in which colour the style would have written the text.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  // The text is trimmed by the focus-frame margin plus one on each side: a metric of 2 takes 3
  // pixels off each side.
  const QRect text_rect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
                              .adjusted(margin, 0, -margin, 0);
  if (text_rect.width() <= 0) return;
  const QStaticText& shown = LaidOut(text, cell.font, text_rect.width(), cell.textElideMode);
  // Disabled takes precedence over inactive; an enabled cell in an active window uses Normal.
  QPalette::ColorGroup group = QPalette::Normal;
  if (!(cell.state & QStyle::State_Enabled)) {
    group = QPalette::Disabled;
  } else if (!(cell.state & QStyle::State_Active)) {
    group = QPalette::Inactive;
  }
  const QPalette::ColorRole role =
      (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
  // One line of the font sets the height used for alignment, and the width is rounded up to whole
  // pixels.
  const int line_height = QFontMetrics(cell.font).height();
  const QSize text_size(qCeil(shown.size().width()), line_height);
  const QRect line =
      QStyle::alignedRect(cell.direction, cell.displayAlignment, text_size, text_rect);
  painter->save();
  painter->setClipRect(text_rect);
  painter->setFont(cell.font);
  painter->setPen(cell.palette.color(group, role));
  painter->drawStaticText(line.topLeft(), shown);
  painter->restore();
}

}  // namespace scrapwell
