#include "clips/run_while_answering.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace scrapwell {
namespace {

// The step can only see the timer fire if the calling thread goes on
// handling events while the step runs elsewhere.
TEST(RunWhileAnsweringTest, TheCallerHandlesEventsWhileTheStepRunsOnAnotherThread) {
  std::atomic<bool> fired{false};
  QTimer::singleShot(0, [&] { fired = true; });
  std::thread::id step_thread;
  bool saw_the_timer = false;
  RunWhileAnswering([&] {
    step_thread = std::this_thread::get_id();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fired && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    saw_the_timer = fired;
  });
  EXPECT_NE(step_thread, std::this_thread::get_id());
  EXPECT_TRUE(saw_the_timer);
}

TEST(RunWhileAnsweringTest, AStepThatEndsAtOnceOrThrowsReturnsToTheCaller) {
  int runs = 0;
  RunWhileAnswering([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(RunWhileAnswering([] { throw std::runtime_error("disk full"); }),
               std::runtime_error);
}

}  // namespace
}  // namespace scrapwell
