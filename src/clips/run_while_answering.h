#pragma once

#include <functional>

namespace scrapwell {

// Runs a step that takes long (the payload of a copy of many megabytes made
// and written) on a thread of its own, while the calling GUI thread goes on
// handling events: the window repaints and answers the window manager's
// pings. Returns when the step has ended; an exception it threw is thrown
// here.
//
// User input waits until the step has ended, so nothing the user does can
// reach the state the step works on (the store, the buffers). `step` must
// not touch objects that timers or other non-input events use meanwhile.
void RunWhileAnswering(const std::function<void()>& step);

// A way to run a long step: RunWhileAnswering, or, when empty, at once on
// the calling thread.
using LongStepRunner = std::function<void(const std::function<void()>& step)>;

// Runs `step` through `runner`, or at once when `runner` is empty.
inline void RunLongStep(const LongStepRunner& runner, const std::function<void()>& step) {
  if (runner) {
    runner(step);
  } else {
    step();
  }
}

}  // namespace scrapwell
