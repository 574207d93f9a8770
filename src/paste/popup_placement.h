#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace scrapwell {

// Where the picker opens, before it is kept on the screen: just below the
// caret of the window the user types in when that program tells where its
// caret is; else at the mouse pointer when the pointer lies inside that
// window; else at the window's top-left corner; (0, 0) when the window is
// unknown.
QPoint PickerAnchor(const std::optional<QRect>& caret, QPoint pointer, const QRect& window);

// Where a dialog opened from the tray menu goes: its bottom-right corner at
// the mouse pointer (the tray lies at an edge of the screen), then moved into
// `work_area` so that it does not cover a panel.
QPoint TrayDialogPosition(QPoint pointer, QSize dialog, const QRect& work_area);

// `top_left` moved the least so that a rectangle of `size` lies inside
// `area` (the screen's area that panels leave free); where it cannot fit,
// its top-left corner stays in the area.
QPoint KeptInside(QPoint top_left, QSize size, const QRect& area);

}  // namespace scrapwell
