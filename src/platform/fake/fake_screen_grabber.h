#pragma once

#include "platform/screen_grabber.h"

namespace scrapwell {

// A screen that shows the picture a test gives it, on the desktop rectangle
// the test chooses (the picture's own size at the origin unless told).
class FakeScreenGrabber : public ScreenGrabber {
 public:
  explicit FakeScreenGrabber(QImage image = {}, QRect geometry = {})
      : image_(std::move(image)), geometry_(geometry.isNull() ? image_.rect() : geometry) {}

  ScreenShot GrabScreen() override {
    ++grabs_;
    if (fails_) return {};
    return {image_, geometry_};
  }

  // GrabScreen() reads nothing, as when the display refuses.
  void set_fails(bool fails) { fails_ = fails; }
  // How often the screen was read.
  int grabs() const { return grabs_; }

 private:
  QImage image_;
  QRect geometry_;
  bool fails_ = false;
  int grabs_ = 0;
};

}  // namespace scrapwell
