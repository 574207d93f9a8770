#pragma once

#include <QRect>
#include <QScrollBar>

namespace scrapwell {

// A scroll bar that is drawn again only when what it shows changes. A plain
// one redraws, with every widget behind it, at each change of its range or
// value, such as a new row in a list of thousands or a new clip in the
// viewer: changes that seldom move its slider by a pixel.
class QuietScrollBar : public QScrollBar {
 public:
  explicit QuietScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr)
      : QScrollBar(orientation, parent) {}

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What a drawing of the bar depends on besides its size, style and the
  // pointer: where the slider is, and which ends are reached.
  struct Look {
    QRect slider;
    bool at_minimum = false;
    bool at_maximum = false;
    bool operator==(const Look&) const = default;
  };
  Look CurrentLook() const;

  Look drawn_;
  bool drawn_once_ = false;
};

}  // namespace scrapwell
