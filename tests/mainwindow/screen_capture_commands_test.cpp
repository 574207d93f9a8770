// "Capture Screen" and "Capture Screen Area": the main window out of the way,
// the desktop's picture (or the dragged part of it) on the clipboard, the
// window back; and through the whole window, the picture stored as a clip.
#include "mainwindow/commands/screen_capture_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include "capture/clipboard_capture.h"
#include "clips/capture_state.h"
#include "clips/clip_session.h"
#include "dialogs/screen_area_picker.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_model.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clipboard_monitor.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_screen_grabber.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_window_system.h"
#include "store/clip_records.h"
#include "store/error_guard.h"
#include "support/capturing_main_window.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

using namespace std::chrono_literals;

// Every pixel different, so that a wrong piece or an offset shows.
QImage Desktop(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 3, y * 4, (x + y) % 256));
  }
  return image;
}

QImage FromBmp(const QByteArray& bmp) { return QImage::fromData(bmp, "BMP"); }

bool SamePixels(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

class ScreenCaptureCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorReporter([this](const QString& message) { errors_.append(message); });
    window_.show();
    ScreenCaptureCommandsServices services{commands_,
                                           state_,
                                           [this] { return &grabber_; },
                                           [this]() -> Clipboard* { return &clipboard_; },
                                           [this] {
                                             ++hides_;
                                             window_.hide();
                                           },
                                           [this] {
                                             ++shows_;
                                             window_.show();
                                           },
                                           &ReportError,
                                           20ms};
    part_ = std::make_unique<ScreenCaptureCommands>(std::move(services));
  }
  void TearDown() override { SetErrorReporter(nullptr); }

  // Runs the command; the area overlay once it is up (null for the whole
  // screen, or when the capture ended before it).
  ScreenAreaPicker* Trigger(Command command) {
    commands_[command].trigger();
    EXPECT_TRUE(state_.screen_capture);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return !part_->running() || part_->area_picker(); }, 5000));
    return part_->area_picker();
  }
  bool WaitForEnd() {
    return QTest::qWaitFor([this] { return !part_->running(); }, 5000);
  }

  QMainWindow window_;
  CommandSet commands_{&window_};
  CaptureState state_;
  const QImage desktop_ = Desktop(64, 48);
  FakeScreenGrabber grabber_{desktop_};
  FakeClipboard clipboard_;
  std::unique_ptr<ScreenCaptureCommands> part_;
  int hides_ = 0;
  int shows_ = 0;
  QStringList errors_;
};

TEST_F(ScreenCaptureCommandsTest, TheWholeScreenGoesOnTheClipboardAfterTheWindowHasGone) {
  QSignalSpy ended(part_.get(), &ScreenCaptureCommands::CaptureEnded);
  commands_[Command::ScreenCapture1].trigger();
  // The desktop is read only after the window has had time to go.
  EXPECT_EQ(hides_, 1);
  EXPECT_EQ(grabber_.grabs(), 0);
  EXPECT_TRUE(state_.screen_capture);
  EXPECT_FALSE(commands_[Command::ScreenCapture1].isEnabled());
  ASSERT_TRUE(WaitForEnd());

  ASSERT_EQ(clipboard_.writes().size(), 1);
  const ClipboardContent& written = clipboard_.writes()[0];
  ASSERT_TRUE(written.bitmap);
  EXPECT_TRUE(SamePixels(FromBmp(*written.bitmap), desktop_));
  EXPECT_FALSE(written.unicode_text);
  // Stored like another program's copy, not passed over as the program's own.
  EXPECT_TRUE(written.captured_as_copy);
  EXPECT_FALSE(clipboard_.IsOwnContent());
  // Left for the clipboard capture to use up with this change.
  EXPECT_TRUE(state_.screen_capture);
  EXPECT_EQ(shows_, 1);
  EXPECT_TRUE(window_.isVisible());
  EXPECT_TRUE(commands_[Command::ScreenCapture1].isEnabled());
  EXPECT_TRUE(commands_[Command::CaptureScreenArea2].isEnabled());
  ASSERT_EQ(ended.size(), 1);
  EXPECT_TRUE(ended[0][0].toBool());
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ScreenCaptureCommandsTest, TheDraggedAreaIsCutFromTheSnapshot) {
  ScreenAreaPicker* picker = Trigger(Command::CaptureScreenArea2);
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->geometry(), desktop_.rect());
  // Nothing goes anywhere while the user drags.
  EXPECT_TRUE(clipboard_.writes().isEmpty());
  EXPECT_FALSE(window_.isVisible());

  QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(40, 30));
  QTest::mouseMove(picker, QPoint(20, 30));
  QTest::mouseMove(picker, QPoint(10, 5));
  QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(10, 5));
  ASSERT_TRUE(WaitForEnd());

  ASSERT_EQ(clipboard_.writes().size(), 1);
  const QImage written = FromBmp(*clipboard_.writes()[0].bitmap);
  EXPECT_EQ(written.size(), QSize(30, 25));
  EXPECT_TRUE(SamePixels(written, desktop_.copy(10, 5, 30, 25)));
  EXPECT_TRUE(window_.isVisible());
  EXPECT_EQ(part_->area_picker(), nullptr);
}

// Whatever ends a capture without a picture on the clipboard clears the
// flag (no change will come to use it up) and brings the window back.
TEST_F(ScreenCaptureCommandsTest, ACaptureEndedEarlyClearsTheFlagAndBringsTheWindowBack) {
  struct Case {
    const char* name;
    Command command;
    std::function<void(FakeScreenGrabber&, FakeClipboard&)> prepare;
    // Ends the capture on the overlay; none for the whole screen.
    std::function<void(ScreenAreaPicker&)> on_overlay;
    bool error;
  };
  const Case cases[] = {
      {"Escape", Command::CaptureScreenArea2, nullptr,
       [](ScreenAreaPicker& p) { QTest::keyClick(&p, Qt::Key_Escape); }, false},
      {"right button", Command::CaptureScreenArea2, nullptr,
       [](ScreenAreaPicker& p) { QTest::mouseClick(&p, Qt::RightButton, {}, QPoint(5, 5)); },
       false},
      {"click without a drag", Command::CaptureScreenArea2, nullptr,
       [](ScreenAreaPicker& p) { QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(5, 5)); }, false},
      {"overlay closed", Command::CaptureScreenArea2, nullptr,
       [](ScreenAreaPicker& p) { p.close(); }, false},
      {"screen unreadable", Command::ScreenCapture1,
       [](FakeScreenGrabber& g, FakeClipboard&) { g.set_fails(true); }, nullptr, true},
      {"screen unreadable for an area", Command::CaptureScreenArea2,
       [](FakeScreenGrabber& g, FakeClipboard&) { g.set_fails(true); }, nullptr, true},
      {"clipboard refuses", Command::ScreenCapture1,
       [](FakeScreenGrabber&, FakeClipboard& c) { c.set_write_fails(true); }, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grabber_.set_fails(false);
    clipboard_.set_write_fails(false);
    errors_.clear();
    const int shows = shows_;
    if (c.prepare) c.prepare(grabber_, clipboard_);
    QSignalSpy ended(part_.get(), &ScreenCaptureCommands::CaptureEnded);
    ScreenAreaPicker* picker = Trigger(c.command);
    if (c.on_overlay) {
      ASSERT_NE(picker, nullptr);
      c.on_overlay(*picker);
    }
    ASSERT_TRUE(WaitForEnd());
    EXPECT_FALSE(state_.screen_capture);
    EXPECT_TRUE(clipboard_.writes().isEmpty());
    EXPECT_EQ(shows_, shows + 1);
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(errors_.size(), c.error ? 1 : 0) << errors_.join("; ").toStdString();
    ASSERT_EQ(ended.size(), 1);
    EXPECT_FALSE(ended[0][0].toBool());
    EXPECT_TRUE(commands_[Command::CaptureScreenArea2].isEnabled());
  }
}

TEST_F(ScreenCaptureCommandsTest, ASecondCaptureDoesNotStartWhileOneRuns) {
  ScreenAreaPicker* picker = Trigger(Command::CaptureScreenArea2);
  ASSERT_NE(picker, nullptr);
  // The tray's items run the window's commands, disabled or not.
  part_->StartCapture(ScreenCaptureCommands::Kind::kWholeScreen);
  part_->StartCapture(ScreenCaptureCommands::Kind::kArea);
  QTest::qWait(60);
  EXPECT_EQ(part_->area_picker(), picker);
  EXPECT_EQ(grabber_.grabs(), 1);
  EXPECT_EQ(hides_, 1);

  QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(0, 0));
  QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(8, 8));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(clipboard_.writes().size(), 1);
  EXPECT_EQ(shows_, 1);
}

// The whole window: its own window is in front when the picture reaches the
// clipboard, and the capture stores it as a new "Bitmap" clip all the same.
class ScreenCaptureWindowTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    app_.monitor.set_listener_available(true);
    app_.platform.screen_grabber = &grabber_;
    app_.Start(folder());
    window_.show();
    windows_.set_foreground(WindowId(window_.winId()));
  }

  QStringList ListedTypes() {
    QStringList types;
    for (const ClipRow& row : window_.clip_list().model().rows()) types.append(row.type);
    return types;
  }

  FakeScreenGrabber grabber_{Desktop(40, 30)};
  CapturingMainWindow app_;
  FakeClipboard& clipboard_ = app_.clipboard;
  FakeWindowSystem& windows_ = app_.windows;
  TfrmMain& window_ = app_.window;
};

TEST_F(ScreenCaptureWindowTest, TheScreenBecomesABitmapClipAndTheWindowComesBack) {
  const QStringList before = ListedTypes();
  QSignalSpy ended(&window_.screen_capture_commands(), &ScreenCaptureCommands::CaptureEnded);
  window_.findChild<QAction*>("ScreenCapture1")->trigger();
  EXPECT_TRUE(window_.capture_state().screen_capture);
  // Without a tray to hide to, the window is minimised.
  EXPECT_TRUE(!window_.isVisible() || window_.isMinimized());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 5000));

  EXPECT_TRUE(window_.isVisible());
  EXPECT_FALSE(window_.isMinimized());
  EXPECT_FALSE(window_.capture_state().screen_capture);
  ASSERT_EQ(ListedTypes().size(), before.size() + 1);
  const ClipRow newest = window_.clip_list().model().Row(0);
  EXPECT_EQ(newest.type, kClipTypeBitmap);
  EXPECT_EQ(newest.name, "Image 40 x 30");

  // Once used up, a copy inside the window is left alone again.
  clipboard_.Put({ClipboardContent{QString("copied in the editor")}});
  EXPECT_EQ(ListedTypes().size(), before.size() + 1);
}

}  // namespace
}  // namespace scrapwell
