// The preview window on a document of several pages: the page label and
// the page buttons, the zoom list, the fit buttons, the zoom tool, one or
// two pages, and pages painted as they are printed.
#include "printing/preview_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolButton>

#include "printing/page_panel.h"
#include "printing/preview_printer.h"

namespace scrapwell {
namespace {

class PreviewFormTest : public testing::Test {
 protected:
  void SetUp() override {
    QStringList lines;
    for (int line = 1; line <= 200; ++line) lines.append(QString("Line %1").arg(line));
    QTextDocument text;
    text.setDefaultFont(QFont("Arial", 10));
    text.setPlainText(lines.join('\n'));
    printer_.MakeRichTextDocument(text);
    form_ = std::make_unique<TPreviewForm>(printer_);
    form_->setWindowState(Qt::WindowNoState);
    form_->resize(900, 700);
    form_->show();
  }

  QScrollArea& Scroll() { return *form_->findChild<QScrollArea*>("ScrollBox"); }

  // The bounding box of the dark pixels of the first page as shown.
  QRect InkOfFirstPage() {
    const QImage shown = form_->Pages[0]->grab().toImage();
    QRect ink;
    // Inside the paper's border.
    for (int y = 2; y < shown.height() - 2; ++y) {
      for (int x = 2; x < shown.width() - 2; ++x) {
        if (qGray(shown.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
      }
    }
    return ink;
  }

  TPreviewPrinter printer_;
  std::unique_ptr<TPreviewForm> form_;
};

TEST_F(PreviewFormTest, PageButtonsMoveThroughThePagesAndTellWhereTheyAre) {
  const int pages = printer_.document().PageCount();
  ASSERT_GE(pages, 3);
  EXPECT_EQ(form_->windowTitle(), "Print Preview");
  EXPECT_EQ(form_->PageLabel->text(), QString("Page 1 of %1").arg(pages));
  EXPECT_FALSE(form_->PrevButton->isEnabled());
  EXPECT_FALSE(form_->FirstPageButton->isEnabled());
  EXPECT_TRUE(form_->NextButton->isEnabled());
  EXPECT_TRUE(form_->GoToPageButton->isEnabled());

  form_->NextButton->trigger();
  EXPECT_EQ(form_->PageLabel->text(), QString("Page 2 of %1").arg(pages));
  EXPECT_TRUE(form_->PrevButton->isEnabled());
  form_->LastPageButton->click();
  EXPECT_EQ(form_->PageLabel->text(), QString("Page %1 of %1").arg(pages));
  EXPECT_FALSE(form_->NextButton->isEnabled());
  EXPECT_FALSE(form_->LastPageButton->isEnabled());
  form_->FirstPageButton->click();
  EXPECT_EQ(form_->current_page(), 0);
}

TEST_F(PreviewFormTest, ZoomsByTheListTheFitButtonsAndTheZoomTool) {
  const double dpi = form_->logicalDpiX();
  EXPECT_EQ(form_->ZoomBox->currentText(), "Fit To Page");
  EXPECT_EQ(form_->Pages[0]->height(), Scroll().viewport()->height() - 20);

  form_->ZoomBox->setCurrentText("100%");
  EXPECT_EQ(form_->Pages[0]->width(), static_cast<int>(8.5 * dpi));
  EXPECT_EQ(form_->ZoomLabel->text(), "100%");

  form_->FitWidthButton->trigger();
  EXPECT_EQ(form_->ZoomBox->currentText(), "Fit To Width");
  EXPECT_EQ(form_->Pages[0]->width(), Scroll().viewport()->width() - 20);

  form_->ZoomBox->setCurrentText("50%");
  form_->ZoomAt(0, QPoint(10, 10), /*larger=*/true);
  EXPECT_DOUBLE_EQ(form_->scale(), 0.75);
  EXPECT_EQ(form_->ZoomBox->currentText(), "Custom");
  EXPECT_EQ(form_->ZoomLabel->text(), "75%");
  form_->ZoomAt(0, QPoint(10, 10), /*larger=*/false);
  EXPECT_DOUBLE_EQ(form_->scale(), 0.5);
}

TEST_F(PreviewFormTest, TwoPagesStandSideBySideTwentyPixelsApart) {
  form_->ZoomBox->setCurrentText("25%");
  form_->TwoPagesButton->trigger();
  EXPECT_TRUE(form_->two_pages());
  EXPECT_EQ(form_->ZoomBox->currentText(), "Fit To Page");
  ASSERT_TRUE(form_->Pages[1]->isVisible());
  EXPECT_EQ(form_->Pages[1]->x(), form_->Pages[0]->x() + form_->Pages[0]->width() + 20);
  EXPECT_EQ(form_->Pages[1]->size(), form_->Pages[0]->size());
  form_->OnePageButton->trigger();
  EXPECT_FALSE(form_->Pages[1]->isVisible());
}

TEST_F(PreviewFormTest, APageIsShownAsItIsPrinted) {
  form_->ZoomBox->setCurrentText("100%");
  const double dpi = form_->logicalDpiX();
  const QRect ink = InkOfFirstPage();
  // The body one inch from the left and top edge, the page number ending
  // one inch from the right edge, on the footer line.
  EXPECT_NEAR(ink.left(), dpi, 3);
  EXPECT_NEAR(ink.top(), dpi, 4);
  EXPECT_NEAR(ink.right(), 7.5 * dpi, 3);
  EXPECT_NEAR(ink.bottom(), (11 - 0.75) * dpi + 10 * dpi / 72, 6);

  form_->GridButton->trigger();
  const QImage shown = form_->Pages[0]->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(static_cast<int>(dpi), 5)), QColor(Qt::lightGray));
}

}  // namespace
}  // namespace scrapwell
