/*
 * Lets a range or value change reach the base scroll bar only when the slider's rectangle or its
 * end flags differ from those the last paint recorded.
 */
#include "mainwindow/common/quiet_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace scrapwell {

QuietScrollBar::Look QuietScrollBar::CurrentLook() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum()};
}

void QuietScrollBar::sliderChange(SliderChange change) {
  // Until the first paint, every change passes.
  if (drawn_once_ && CurrentLook() == drawn_) return;
  QScrollBar::sliderChange(change);
}

void QuietScrollBar::paintEvent(QPaintEvent* event) {
  drawn_ = CurrentLook();
  drawn_once_ = true;
  QScrollBar::paintEvent(event);
}

}  // namespace scrapwell
