#pragma once

#include <QImage>
#include <QString>

namespace scrapwell::e2e {

// What window `window_id` shows on `display` right now, as the X server
// holds it (GetImage); a null image when it cannot be read.
QImage WindowImage(const QString& display, const QString& window_id);

}  // namespace scrapwell::e2e
