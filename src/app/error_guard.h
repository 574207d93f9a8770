#pragma once

#include <QApplication>

#include "store/error_guard.h"

namespace scrapwell {

// The application object. Handlers are guarded where they are connected;
// notify() is the last resort for anything that still raises inside an event
// handler: the error is reported here instead of unwinding through Qt's
// frames, and the event loop goes on. It also makes the error box the
// program's way of showing errors.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace scrapwell
