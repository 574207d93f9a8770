#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace scrapwell {

// Where a window at `window` goes so that the user can reach it: where it
// is when its title area lies on one of `screen_areas` (the parts of the
// screens that panels leave free), else inside the first of them (a screen
// unplugged since its position was saved, a smaller resolution).
QPoint PositionOnAScreen(const QRect& window, const QList<QRect>& screen_areas);
// Moves the window there, over the screens there are now.
void MoveOntoAScreen(QWidget& window);
// The part of the screen at `at` (the primary screen when none is there)
// that panels leave free; empty without any screen.
QRect WorkAreaAt(QPoint at);

}  // namespace scrapwell
