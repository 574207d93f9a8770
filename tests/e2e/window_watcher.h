#pragma once

#include <QList>
#include <QSize>
#include <QString>

struct xcb_connection_t;

namespace scrapwell::e2e {

// Records every top-level window created on a display from the moment it is
// made, so a test can tell that a short-lived window (a splash) existed even
// when it was gone before anyone could look for it.
class WindowWatcher {
 public:
  explicit WindowWatcher(const QString& display);
  ~WindowWatcher();
  WindowWatcher(const WindowWatcher&) = delete;
  WindowWatcher& operator=(const WindowWatcher&) = delete;

  bool connected() const { return connection_ != nullptr; }
  // Sizes of the top-level windows created so far.
  QList<QSize> CreatedSizes();

 private:
  xcb_connection_t* connection_ = nullptr;
  QList<QSize> sizes_;
};

}  // namespace scrapwell::e2e
