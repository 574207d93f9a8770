/*
 * Shows a picture in a scroll area through a label placed on a canvas widget, laid out by the
 * scale mode. SetPicture, SetMode and every resize call ScaleImageToView, so the layout follows
 * the picture, the mode and the view size. The free function does the arithmetic for the
 * scale-to-fit mode.
 */
#include "mainwindow/viewer/image_view.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace scrapwell {

QRect ScaleImageToView(const QSize& picture, const QSize& view) {
  int width = picture.width();
  int height = picture.height();
  // For an 800x600 picture in a 500x400 view, the size must reach at most 490 wide and 390 high;
  // 62 % gives 496 wide, too big, and 61 % gives 488x366, which fits.
  const auto too_big = [&] { return height > view.height() - 10 || width > view.width() - 10; };
  // A view too small for any picture stops at 1 %, not at nothing.
  for (int percent = 100; percent >= 1 && too_big(); --percent) {
    width = picture.width() * percent / 100;
    height = picture.height() * percent / 100;
  }
  // The example's 488x366 goes at ((500-5-488)/2, (400-5-366)/2), which is (3, 14).
  return QRect((view.width() - 5 - width) / 2, (view.height() - 5 - height) / 2, width, height);
}

ImageScrollView::ImageScrollView(QWidget* parent) : QScrollArea(parent) {
  setObjectName("ImageView");
  setBackgroundRole(QPalette::Base);
  canvas_ = new QWidget(this);
  ImageViewer = new QLabel(canvas_);
  ImageViewer->setObjectName("ImageViewer");
  setWidget(canvas_);
  SetMode(ImageScaleMode::ActualSize);
}

void ImageScrollView::SetPicture(const QImage& picture) {
  picture_ = picture;
  ImageViewer->setPixmap(QPixmap::fromImage(picture_));
  ScaleImageToView();
}

void ImageScrollView::SetMode(ImageScaleMode mode) {
  mode_ = mode;
  // Only the natural size scrolls; the other modes always fit the view.
  const bool scrolls = mode_ == ImageScaleMode::ActualSize;
  // Not resizable, the canvas keeps the picture's size and scroll bars appear; resizable, it
  // follows the viewport.
  setWidgetResizable(!scrolls);
  setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Scaled contents stretch the pixmap to whatever geometry the label gets.
  ImageViewer->setScaledContents(!scrolls);
  ScaleImageToView();
}

void ImageScrollView::ScaleImageToView() {
  const QSize view = viewport()->size();
  switch (mode_) {
    case ImageScaleMode::ActualSize:
      canvas_->resize(picture_.size());
      ImageViewer->setGeometry(QRect(QPoint(0, 0), picture_.size()));
      break;
    case ImageScaleMode::Stretch:
      canvas_->resize(view);
      ImageViewer->setGeometry(QRect(QPoint(0, 0), view));
      break;
    case ImageScaleMode::ScaleToFit:
      canvas_->resize(view);
      // Qualified, because the member of the same name hides the free function.
      ImageViewer->setGeometry(scrapwell::ScaleImageToView(picture_.size(), view));
      break;
  }
}

void ImageScrollView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // Refits after the base class has resized the viewport.
  ScaleImageToView();
}

}  // namespace scrapwell
