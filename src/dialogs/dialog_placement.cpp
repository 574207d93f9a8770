/*
 * Places a dialog centred over its owner's window, falling back to the centre of that screen's
 * work area when that position would not fit.
 */
#include "dialogs/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace scrapwell {

void PlaceOverOwner(QWidget& dialog, QWidget* owner) {
  // The dialog is sized to its contents first, so the centring below uses its real size.
  dialog.adjustSize();
  QWidget* window = owner ? owner->window() : nullptr;
  QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect screen_area = screen->availableGeometry();
  QRect placed(QPoint(), dialog.frameGeometry().size());
  placed.moveCenter(window ? window->frameGeometry().center() : screen_area.center());
  // The check is against the available area, so a dialog that would cross a panel or screen edge
  // goes to the screen's centre instead.
  if (!screen_area.contains(placed)) placed.moveCenter(screen_area.center());
  dialog.move(placed.topLeft());
}

}  // namespace scrapwell
