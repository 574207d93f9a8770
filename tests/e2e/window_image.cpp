/*
 * Reads a window's current pixels from an X server through XCB, on a connection opened and closed
 * within the call. It asks for the window's geometry first, then for a Z-pixmap GetImage of that
 * whole rectangle. The bytes are copied into a QImage only when the depth and length fit, and any
 * failure along the way returns a null QImage.
 */
#include "e2e/window_image.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace scrapwell::e2e {

QImage WindowImage(const QString& display, const QString& window_id) {
  xcb_connection_t* connection = xcb_connect(display.toUtf8().constData(), nullptr);
  QImage image;
  if (xcb_connection_has_error(connection) == 0) {
    // The id is parsed as decimal text; text that is not a number gives window 0.
    const xcb_window_t window = window_id.toUInt();
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    xcb_get_image_reply_t* reply =
        geometry ? xcb_get_image_reply(connection,
                                       xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                     0, 0, geometry->width, geometry->height, ~0u),
                                       nullptr)
                 : nullptr;
    // The 24-bit screens of Xvfb keep 32 bits a pixel, blue first.
    if (reply && reply->depth == 24 &&
        xcb_get_image_data_length(reply) == geometry->width * geometry->height * 4) {
      image = QImage(geometry->width, geometry->height, QImage::Format_RGB32);
      std::memcpy(image.bits(), xcb_get_image_data(reply), xcb_get_image_data_length(reply));
    }
    std::free(reply);
    std::free(geometry);
  }
  xcb_disconnect(connection);
  return image;
}

}  // namespace scrapwell::e2e
