#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QTimer;

namespace scrapwell {

class Clipboard;
class CommandSet;
class ScreenAreaPicker;
class ScreenGrabber;
struct CaptureState;
struct ScreenShot;

// What the screen capture commands work with; everything outlives them.
struct ScreenCaptureCommandsServices {
  const CommandSet& commands;
  // Its screen-capture flag lets the coming clipboard change be captured
  // although the program's own window is in front.
  CaptureState& capture_state;
  // The desktop's picture and the clipboard; either may be null (the
  // program runs without them), and a capture then reports that it cannot
  // be taken.
  std::function<ScreenGrabber*()> grabber;
  std::function<Clipboard*()> clipboard;
  // Hides the main window to the tray ("&Hide Scrapwell").
  std::function<void()> hide_window;
  // The tray icon's click: the main window shown again, in front.
  std::function<void()> show_window;
  // An error box.
  std::function<void(const QString& text)> show_error;
  // How long the desktop is given to draw itself without the main window.
  std::chrono::milliseconds settle_time{500};
};

// "Capture Screen" (Shift+F12) and "Capture Screen Area" (Ctrl+Shift+F12),
// also in the tray menu: the main window goes to the tray, the desktop is
// read half a second later (the whole virtual desktop, or the rectangle the
// user drags over its picture), the picture is put on the clipboard, where
// the clipboard capture stores it as a new "Bitmap" clip, and the main window
// comes back.
//
// The wait runs on a timer, so the program keeps answering meanwhile; one
// capture runs at a time (the commands are disabled meanwhile). Whatever
// ends a capture early (the area cancelled, the screen or the clipboard
// refusing) clears the screen-capture flag, which nothing else would use up,
// and brings the window back all the same.
class ScreenCaptureCommands : public QObject {
  Q_OBJECT

 public:
  enum class Kind { kWholeScreen, kArea };

  explicit ScreenCaptureCommands(ScreenCaptureCommandsServices services, QObject* parent = nullptr);
  ~ScreenCaptureCommands() override;

  // Starts a capture; nothing while one runs.
  void StartCapture(Kind kind);
  bool running() const { return running_; }
  // The overlay of the area capture while the user drags on it; else null.
  ScreenAreaPicker* area_picker() const { return picker_; }

 signals:
  // A capture has ended and the main window is back; `copied` when the
  // picture went on the clipboard.
  void CaptureEnded(bool copied);

 private:
  // The desktop has drawn itself without the main window: read it.
  void TakePicture();
  // Puts the picture on the clipboard and ends the capture.
  void CopyPicture(const QImage& picture);
  // Runs one step of the capture; should it throw, the capture still ends
  // (window back, flag cleared) before the error goes on to the guard.
  void RunStep(const std::function<void()>& step);
  // The capture's last step, whatever became of it.
  void EndCapture(bool copied, const QString& error = QString());
  void DropPicker();

  ScreenCaptureCommandsServices s_;
  QTimer* settle_timer_ = nullptr;
  ScreenAreaPicker* picker_ = nullptr;
  Kind kind_ = Kind::kWholeScreen;
  bool running_ = false;
};

}  // namespace scrapwell
