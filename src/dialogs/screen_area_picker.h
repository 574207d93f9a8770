#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>

namespace scrapwell {

// "Capture Screen Area": a picture of the desktop laid over the whole
// desktop, frameless and in front of every window, on which the user drags a
// rectangle with the left mouse button. Releasing the button chooses the
// rectangle; Escape, the right button, closing the overlay or a drag without
// width or height cancels. Either way the overlay hides itself and says so
// once, by AreaChosen or Cancelled.
//
// While it is shown it holds the mouse and the keyboard, so the Escape key
// and the drag reach it whichever window had the focus before.
class ScreenAreaPicker : public QWidget {
  Q_OBJECT

 public:
  // `snapshot` is the desktop as it is to be captured; `desktop` is where it
  // lies on the desktop (ScreenShot::geometry).
  ScreenAreaPicker(QImage snapshot, QRect desktop, QWidget* parent = nullptr);
  ~ScreenAreaPicker() override;

  // Shows the overlay over `desktop`, in front, holding mouse and keyboard.
  void Start();

  // The rectangle being dragged, in the overlay's coordinates; none while
  // the button is up.
  std::optional<QRect> dragged() const;
  // A rectangle of the overlay's coordinates in the snapshot's pixels,
  // within the snapshot.
  QRect ToSnapshot(const QRect& area) const;

 signals:
  // The rectangle chosen, in the snapshot's pixels; never empty.
  void AreaChosen(QRect area);
  void Cancelled();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Hides the overlay and lets mouse and keyboard go; true the first time.
  bool Finish();

  QImage snapshot_;
  QRect desktop_;
  std::optional<QPoint> anchor_;
  QPoint current_;
  bool finished_ = false;
};

}  // namespace scrapwell
