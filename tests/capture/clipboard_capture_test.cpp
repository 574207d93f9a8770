/*
 * Tests that ClipboardCapture, started while the monitor offers neither a listener nor a viewer
 * chain, returns kNotListening, posts a notice and keeps retrying on its timer. The fixture builds
 * the capture from the shared CaptureFixture fakes, keeps the latest notice text and collects
 * every mode change. Once the listener becomes available, a retry switches to listener mode
 * exactly once, clears the notice, and the next copy is stored.
 */
#include "capture/clipboard_capture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "capture/capture_fixture.h"

namespace scrapwell {
namespace {

// A clipboard that cannot be watched (no listener, no viewer chain) is
// reported to the user and tried again until it works.
class ClipboardCaptureTest : public CaptureFixture {
 protected:
  std::unique_ptr<ClipboardCapture> MakeCapture(std::chrono::milliseconds retry_interval) {
    CapturePlatform platform;
    platform.monitor = &monitor_;
    platform.clipboard = &clipboard_;
    platform.windows = &windows_;
    ClipboardCapture::Window window{state_,        settings_, store(), edit_cache_,
                                    image_cache_, registry_, timer_};
    window.default_cat_id = [] { return kInbox; };
    // notice_ keeps only the last text sent, so it ends up empty only if the capture sends an
    // empty notice after recovering.
    window.notice = [this](const QString& text) { notice_ = text; };
    window.mode_changed = [this](NotificationMode mode) { modes_.append(mode); };
    window.listen_retry_interval = retry_interval;
    return std::make_unique<ClipboardCapture>(platform, std::move(window));
  }

  bool WaitUntil(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    // Polls for up to 5000 ms, blocking at most 20 ms per round so timer events such as retries
    // get delivered.
    while (!condition() && waited.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return condition();
  }

  QTimer timer_;
  QString notice_;
  QList<NotificationMode> modes_;
};

TEST_F(ClipboardCaptureTest, AClipboardThatCannotBeWatchedIsToldAndRetriedUntilItWorks) {
  monitor_.set_listener_available(false);
  monitor_.set_chain_available(false);
  // A 10 ms interval lets the 100 ms wait below span about ten failing retries.
  auto capture = MakeCapture(std::chrono::milliseconds(10));
  EXPECT_EQ(capture->Start(), NotificationMode::kNotListening);
  EXPECT_TRUE(notice_.contains("not being captured")) << notice_.toStdString();
  // Still failing: the retries go on and the notice stays.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(modes_.isEmpty());
  EXPECT_FALSE(notice_.isEmpty());

  monitor_.set_listener_available(true);
  ASSERT_TRUE(WaitUntil([this] { return !modes_.isEmpty(); }));
  EXPECT_EQ(modes_, QList<NotificationMode>({NotificationMode::kListener}));
  EXPECT_EQ(capture->hook().mode(), NotificationMode::kListener);
  EXPECT_TRUE(notice_.isEmpty());
  clipboard_.Put({ClipboardContent{QString("heard again")}});
  EXPECT_EQ(ClipCount(), 1);
}

}  // namespace
}  // namespace scrapwell
