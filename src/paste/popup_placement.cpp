/*
 * Places popups on the screen: PickerAnchor chooses a starting point, and KeptInside shifts a
 * rectangle into the free area.
 */
#include "paste/popup_placement.h"

#include <algorithm>

namespace scrapwell {

QPoint KeptInside(QPoint top_left, QSize size, const QRect& area) {
  if (area.isEmpty()) return top_left;
  // The right and bottom edges are clamped first, then the left and top, so the left and top win
  // when the rectangle is too big. For example, with area x 0..99 and width 30, x 90 becomes
  // min(90, 70) = 70.
  int x = std::min(top_left.x(), area.right() + 1 - size.width());
  int y = std::min(top_left.y(), area.bottom() + 1 - size.height());
  x = std::max(x, area.left());
  y = std::max(y, area.top());
  return {x, y};
}

QPoint PickerAnchor(const std::optional<QRect>& caret, QPoint pointer, const QRect& window) {
  // Below the line being typed, so the popup does not hide it.
  if (caret && !caret->isNull()) return caret->bottomLeft() + QPoint(0, 1);
  if (window.contains(pointer)) return pointer;
  if (!window.isEmpty()) return window.topLeft();
  return {0, 0};
}

QPoint TrayDialogPosition(QPoint pointer, QSize dialog, const QRect& work_area) {
  return KeptInside(pointer - QPoint(dialog.width(), dialog.height()), dialog, work_area);
}

}  // namespace scrapwell
