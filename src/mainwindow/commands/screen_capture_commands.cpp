#include "mainwindow/commands/screen_capture_commands.h"

#include <QTimer>

#include "clips/capture_state.h"
#include "dialogs/screen_area_picker.h"
#include "mainwindow/common/command_set.h"
#include "platform/bmp_writer.h"
#include "platform/clipboard.h"
#include "platform/screen_grabber.h"

namespace scrapwell {

ScreenCaptureCommands::ScreenCaptureCommands(ScreenCaptureCommandsServices services,
                                             QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  settle_timer_ = new QTimer(this);
  settle_timer_->setSingleShot(true);
  settle_timer_->setInterval(s_.settle_time);
  connect(settle_timer_, &QTimer::timeout, this,
          Guarded([this] { RunStep([this] { TakePicture(); }); }));
  s_.commands.OnTriggered(Command::ScreenCapture1, this,
                          [this] { StartCapture(Kind::kWholeScreen); });
  s_.commands.OnTriggered(Command::CaptureScreenArea2, this, [this] { StartCapture(Kind::kArea); });
}

ScreenCaptureCommands::~ScreenCaptureCommands() {
  delete picker_;
  // The program ends in the middle of a capture: no picture is coming.
  if (running_) s_.capture_state.screen_capture = false;
}

void ScreenCaptureCommands::StartCapture(Kind kind) {
  if (running_) return;
  running_ = true;
  kind_ = kind;
  s_.commands.SetEnabled({Command::ScreenCapture1, Command::CaptureScreenArea2}, false);
  // Set before the window goes: the picture is copied while the program's
  // own window may still count as the one in front.
  s_.capture_state.screen_capture = true;
  RunStep([this] {
    if (s_.hide_window) s_.hide_window();
    settle_timer_->start();
  });
}

void ScreenCaptureCommands::RunStep(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    // The error box comes from the guard; the window must not stay hidden.
    if (running_) EndCapture(false);
    throw;
  }
}

void ScreenCaptureCommands::TakePicture() {
  ScreenGrabber* grabber = s_.grabber ? s_.grabber() : nullptr;
  ScreenShot shot = grabber ? grabber->GrabScreen() : ScreenShot{};
  if (shot.image.isNull()) {
    EndCapture(false, "Cannot capture the screen: its picture could not be read.");
    return;
  }
  if (kind_ == Kind::kWholeScreen) {
    CopyPicture(shot.image);
    return;
  }
  picker_ = new ScreenAreaPicker(shot.image, shot.geometry);
  const QImage whole = shot.image;
  connect(picker_, &ScreenAreaPicker::AreaChosen, this,
          Guarded([this, whole](QRect area) { RunStep([&] { CopyPicture(whole.copy(area)); }); }));
  connect(picker_, &ScreenAreaPicker::Cancelled, this,
          Guarded([this] { RunStep([this] { EndCapture(false); }); }));
  picker_->Start();
}

void ScreenCaptureCommands::CopyPicture(const QImage& picture) {
  Clipboard* clipboard = s_.clipboard ? s_.clipboard() : nullptr;
  ClipboardContent content;
  content.bitmap = EncodeBmp(picture.convertToFormat(QImage::Format_RGB32));
  content.captured_as_copy = true;
  // Again just before the write: a copy another program made during the
  // wait was let through by the flag and used it up.
  s_.capture_state.screen_capture = true;
  if (!clipboard || content.bitmap->isEmpty() || !clipboard->Write(content)) {
    EndCapture(false, "Cannot put the screen capture on the clipboard.");
    return;
  }
  // The flag is now the clipboard capture's to use up, with the change
  // this write causes.
  EndCapture(true);
}

void ScreenCaptureCommands::EndCapture(bool copied, const QString& error) {
  DropPicker();
  // Nothing went on the clipboard, so no change will use the flag up: left
  // set, it would let the next copy made inside the main window through.
  if (!copied) s_.capture_state.screen_capture = false;
  running_ = false;
  s_.commands.SetEnabled({Command::ScreenCapture1, Command::CaptureScreenArea2}, true);
  if (s_.show_window) s_.show_window();
  if (!error.isEmpty() && s_.show_error) s_.show_error(error);
  emit CaptureEnded(copied);
}

void ScreenCaptureCommands::DropPicker() {
  if (!picker_) return;
  picker_->hide();
  // Its own signal may be running this.
  picker_->deleteLater();
  picker_ = nullptr;
}

}  // namespace scrapwell
