/*
 * Checks whether a window's top strip lies reachably on any free screen area and, if it lies on
 * none, pulls the window inside the first area. MoveOntoAScreen lists the primary screen's area
 * first, so a lost window lands there.
 */
#include "mainwindow/common/screen_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "paste/popup_placement.h"

namespace scrapwell {
namespace {

// How much of the window's top strip must show on a screen for the user to
// take hold of it.
constexpr int kTitleStripHeight = 20;
// One area must show at least 40 by 10 pixels of the 20-pixel strip: a window whose strip shows
// only 30 pixels wide at a screen edge is moved.
constexpr int kReachableWidth = 40;
constexpr int kReachableHeight = 10;

}  // namespace

QPoint PositionOnAScreen(const QRect& window, const QList<QRect>& screen_areas) {
  const QRect title_strip(window.topLeft(), QSize(window.width(), kTitleStripHeight));
  for (const QRect& area : screen_areas) {
    const QRect shown = area.intersected(title_strip);
    if (shown.width() >= kReachableWidth && shown.height() >= kReachableHeight) {
      return window.topLeft();
    }
  }
  // With no screens, the window stays where it is.
  if (screen_areas.isEmpty()) return window.topLeft();
  return KeptInside(window.topLeft(), window.size(), screen_areas.front());
}

QRect WorkAreaAt(QPoint at) {
  QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void MoveOntoAScreen(QWidget& window) {
  QList<QRect> areas;
  if (QScreen* primary = QGuiApplication::primaryScreen())
    areas.append(primary->availableGeometry());
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != QGuiApplication::primaryScreen()) areas.append(screen->availableGeometry());
  }
  const QRect frame = window.frameGeometry();
  const QPoint place = PositionOnAScreen(frame, areas);
  if (place != frame.topLeft()) window.move(place);
}

}  // namespace scrapwell
