#include "dialogs/screen_area_picker.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace scrapwell {
namespace {

// The desktop outside the rectangle is dimmed, so the user sees at once
// that a picture lies over the desktop and what the rectangle takes.
const QColor kDimmed(0, 0, 0, 90);
const QColor kFrame(40, 120, 255);

}  // namespace

ScreenAreaPicker::ScreenAreaPicker(QImage snapshot, QRect desktop, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::BypassWindowManagerHint),
      snapshot_(std::move(snapshot)),
      desktop_(desktop) {
  setObjectName("ScreenAreaPicker");
  // Seen by tools that list windows, never on a title bar (there is none).
  setWindowTitle("Capture Screen Area");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

ScreenAreaPicker::~ScreenAreaPicker() = default;

void ScreenAreaPicker::Start() {
  // Outside the window manager's care: it would otherwise fit the overlay
  // into one monitor's work area, below panels and docks.
  setGeometry(desktop_);
  show();
  raise();
  activateWindow();
  setFocus(Qt::OtherFocusReason);
  grabMouse(Qt::CrossCursor);
  grabKeyboard();
}

std::optional<QRect> ScreenAreaPicker::dragged() const {
  if (!anchor_) return std::nullopt;
  // Corner to corner: a click without a move has no size.
  return QRect(QPoint(std::min(anchor_->x(), current_.x()), std::min(anchor_->y(), current_.y())),
               QSize(std::abs(current_.x() - anchor_->x()), std::abs(current_.y() - anchor_->y())));
}

QRect ScreenAreaPicker::ToSnapshot(const QRect& area) const {
  if (width() <= 0 || height() <= 0) return {};
  const double sx = double(snapshot_.width()) / width();
  const double sy = double(snapshot_.height()) / height();
  const int left = int(std::lround(area.x() * sx));
  const int top = int(std::lround(area.y() * sy));
  const int right = int(std::lround((area.x() + area.width()) * sx));
  const int bottom = int(std::lround((area.y() + area.height()) * sy));
  return QRect(left, top, right - left, bottom - top).intersected(snapshot_.rect());
}

void ScreenAreaPicker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(rect(), snapshot_);
  QPainterPath outside;
  outside.addRect(rect());
  const std::optional<QRect> area = dragged();
  if (area) {
    QPainterPath inside;
    inside.addRect(*area);
    outside = outside.subtracted(inside);
  }
  painter.fillPath(outside, kDimmed);
  if (area && !area->isEmpty()) {
    painter.setPen(QPen(kFrame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area->adjusted(0, 0, -1, -1));
  }
}

void ScreenAreaPicker::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (Finish()) emit Cancelled();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  anchor_ = event->position().toPoint();
  current_ = *anchor_;
  update();
}

void ScreenAreaPicker::mouseMoveEvent(QMouseEvent* event) {
  if (!anchor_) return;
  current_ = event->position().toPoint();
  update();
}

void ScreenAreaPicker::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !anchor_) return;
  current_ = event->position().toPoint();
  const QRect area = ToSnapshot(*dragged());
  if (!Finish()) return;
  if (area.isEmpty()) {
    emit Cancelled();
  } else {
    emit AreaChosen(area);
  }
}

void ScreenAreaPicker::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (Finish()) emit Cancelled();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ScreenAreaPicker::closeEvent(QCloseEvent* event) {
  event->accept();
  if (Finish()) emit Cancelled();
}

bool ScreenAreaPicker::Finish() {
  if (finished_) return false;
  finished_ = true;
  anchor_.reset();
  releaseKeyboard();
  releaseMouse();
  hide();
  return true;
}

}  // namespace scrapwell
