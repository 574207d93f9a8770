#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace scrapwell {

// The hourglass while a long step runs; restored even when the step throws.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace scrapwell
