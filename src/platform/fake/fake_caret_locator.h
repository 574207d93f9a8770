#pragma once

#include <QList>

#include "platform/caret_locator.h"

namespace scrapwell {

// A caret a test places; every question is recorded.
class FakeCaretLocator : public CaretLocator {
 public:
  std::optional<QRect> CaretRect(WindowId window, std::chrono::milliseconds /*budget*/) override {
    asked.append(window);
    return caret;
  }

  std::optional<QRect> caret;
  QList<WindowId> asked;
};

}  // namespace scrapwell
