#pragma once

#include <QObject>

namespace scrapwell {

// Tells when the window in front changes, or its title does, so that what
// follows the window in front (FlashPaste's target, a browser's address)
// needs no timer that wakes the program while nothing happens. Windows has
// no such notice for every program's windows, so the program polls there.
class ForegroundWatcher : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // False when changes cannot be followed (no window manager says which
  // window is in front): the caller polls then.
  virtual bool Watching() const = 0;

 signals:
  // The window in front, or its title, changed; several changes that come
  // together are told once.
  void Changed();
};

}  // namespace scrapwell
