/*
 * Builds the start-up splash window from a JPEG picture and a progress bar with no text, placed by
 * fixed pixel geometry. Callers can force it to paint at once instead of waiting for the event
 * loop.
 */
#include "app/splash_window.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>

#include "picture/jpeg_reader.h"

namespace scrapwell {

TfrmSplash::TfrmSplash(const QString& picture_path)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplash");
  // Never shown as a title, but it tells the splash from the main window in
  // window lists.
  setWindowTitle("Scrapwell - starting");
  // A size of 404 by 212 leaves a 2-pixel border around the 400x192 picture, with the 16-pixel bar
  // below it at y 194.
  setFixedSize(404, 212);
  picture_ = new QLabel(this);
  picture_->setObjectName("imgSplash");
  picture_->setGeometry(2, 2, 400, 192);
  picture_->setAlignment(Qt::AlignCenter);
  const QImage image = ReadJpegFile(picture_path);
  // A missing or unreadable file gives a null image, so the label shows text instead and
  // has_picture returns false.
  if (image.isNull()) {
    picture_->setText("Error loading splash image");
  } else {
    picture_->setPixmap(QPixmap::fromImage(image));
  }
  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar1");
  progress_->setGeometry(2, 194, 400, 16);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
}

void TfrmSplash::SetProgress(int percent) {
  progress_->setValue(percent);
  // repaint paints at once, so the bar moves even while the caller keeps the event loop busy.
  progress_->repaint();
}

void TfrmSplash::ShowNow() {
  if (QScreen* screen = QApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }
  show();
  repaint();
  // Pending show and paint events are handled, while clicks and keys stay queued until the event
  // loop runs.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmSplash::has_picture() const { return !picture_->pixmap().isNull(); }
QString TfrmSplash::picture_text() const { return picture_->text(); }
int TfrmSplash::progress() const { return progress_->value(); }

}  // namespace scrapwell
