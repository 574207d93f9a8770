#include "mainwindow/list/clip_cell_delegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

namespace scrapwell {
namespace {

QImage Picture(QTableView& view, QAbstractItemDelegate* delegate) {
  view.setItemDelegate(delegate);
  return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rectangle where two pictures differ, and by how much at most; empty
// when they are the same. Shades of a glyph's edge may differ a little:
// text drawn from a kept layout is anti-aliased on its own.
constexpr int kEdgeShade = 16;

std::string Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  QRect differs;
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int by = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                               std::abs(qBlue(p) - qBlue(q))});
      if (by <= kEdgeShade) continue;
      differs |= QRect(x, y, 1, 1);
      most = std::max(most, by);
    }
  }
  if (differs.isEmpty()) return {};
  return QString("%1,%2 %3x%4 by up to %5")
      .arg(differs.x())
      .arg(differs.y())
      .arg(differs.width())
      .arg(differs.height())
      .arg(most)
      .toStdString();
}

// The cached cells look exactly as the style draws them itself: plain,
// shortened, selected, with an icon, in the link colour and underlined.
TEST(ClipCellDelegateTest, CellsLookAsTheStyleDrawsThem) {
  QStandardItemModel model(0, 3);
  QPixmap icon(16, 16);
  icon.fill(Qt::darkCyan);
  const QString long_name =
      QString("A copied line of ordinary text, as documents have. ").repeated(4);
  const QList<QStringList> rows = {
      {"short", "12", "03/04/2011 15:04"},
      {long_name, "1024", "Editor - a window title long enough to be cut short"},
      {"selected row", "7", "Text"},
      {"https://example.com/page", "", ""},
  };
  for (const QStringList& texts : rows) {
    QList<QStandardItem*> items;
    for (const QString& text : texts) items << new QStandardItem(text);
    model.appendRow(items);
  }
  model.item(0, 0)->setIcon(icon);
  model.item(1, 0)->setIcon(icon);
  model.item(3, 0)->setForeground(QColor(Qt::blue));
  QFont underlined;
  underlined.setUnderline(true);
  model.item(3, 0)->setFont(underlined);

  QTableView view;
  view.setModel(&model);
  view.setShowGrid(false);
  view.setWordWrap(false);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setColumnWidth(0, 200);
  view.setColumnWidth(2, 120);
  view.resize(520, 160);
  view.selectRow(2);
  view.show();

  QStyledItemDelegate styled;
  ClipCellDelegate cached;
  const QImage expected = Picture(view, &styled);
  EXPECT_EQ(Difference(Picture(view, &cached), expected), "");
  // Drawn a second time from what it kept, the same again.
  EXPECT_EQ(Difference(Picture(view, &cached), expected), "");
  view.setItemDelegate(nullptr);
}

TEST(ClipCellDelegateTest, TextsAreOneLineAndShortenedToTheirWidth) {
  ClipCellDelegate delegate;
  const QFont font;
  const QFontMetrics metrics(font);
  EXPECT_EQ(delegate.ShownText("first\nsecond\r\nthird", font, 1000), "first second  third");
  const QString long_text = QString("word ").repeated(100);
  const QString shown = delegate.ShownText(long_text, font, 80);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(shown), 80);
  // Another width is another text, not the one kept for 80 pixels.
  EXPECT_GT(delegate.ShownText(long_text, font, 300).size(), shown.size());
}

}  // namespace
}  // namespace scrapwell
