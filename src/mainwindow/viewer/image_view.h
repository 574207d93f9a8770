#pragma once

#include <QImage>
#include <QRect>
#include <QScrollArea>

#include "store/settings.h"

class QLabel;

namespace scrapwell {

// Where a picture goes in a view of `view` pixels in the Scale mode: the
// first whole percentage, from 100 % down, at which the picture fits the
// view less 10 pixels each way, centred in the view less 5 pixels (integer
// division). A picture that fits keeps its natural size.
QRect ScaleImageToView(const QSize& picture, const QSize& view);

// The picture side of the clip viewer: a scroll box holding the image
// control `ImageViewer`, shown in one of three modes (the setting
// "ImageScale"): at natural size with scroll bars, stretched to the view, or
// scaled down whole and centred.
class ImageScrollView : public QScrollArea {
  Q_OBJECT
 public:
  explicit ImageScrollView(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }
  void SetMode(ImageScaleMode mode);
  ImageScaleMode mode() const { return mode_; }
  // Refits the picture to the view after the view or the picture changed.
  void ScaleImageToView();

  QLabel* ImageViewer = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* canvas_ = nullptr;
  QImage picture_;
  ImageScaleMode mode_ = ImageScaleMode::ActualSize;
};

}  // namespace scrapwell
