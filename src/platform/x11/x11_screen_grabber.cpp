#include "platform/x11/x11_screen_grabber.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace scrapwell {

ScreenShot X11ScreenGrabber::GrabScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect desktop = screen->virtualGeometry();
  if (desktop.isEmpty()) return {};
  // Window 0 is the root window; Qt places the rectangle relative to this
  // screen, so the offsets reach out to the whole virtual desktop.
  const QRect own = screen->geometry();
  const QPixmap picture = screen->grabWindow(0, desktop.x() - own.x(), desktop.y() - own.y(),
                                             desktop.width(), desktop.height());
  if (picture.isNull()) return {};
  QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
  // Device pixels throughout: the picture keeps the sharpness it was read with.
  image.setDevicePixelRatio(1.0);
  return {std::move(image), desktop};
}

}  // namespace scrapwell
