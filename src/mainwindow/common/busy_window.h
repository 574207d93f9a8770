#pragma once

#include <QWidget>

#include "clips/busy_cursor.h"

namespace scrapwell {

// The hourglass and no drawing while a window reloads; both restored even
// when a step throws.
class BusyWindow {
 public:
  explicit BusyWindow(QWidget* window) : window_(window) { window_->setUpdatesEnabled(false); }
  ~BusyWindow() { window_->setUpdatesEnabled(true); }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

 private:
  BusyCursor cursor_;
  QWidget* window_;
};

}  // namespace scrapwell
