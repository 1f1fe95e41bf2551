// Test seam: the clock and the sleep behind the pacing of a window's presents, so that a test can
// drive the schedule with a fake clock. The program never includes this.
#pragma once

#include <chrono>
#include <functional>

namespace quorvale::seams {

struct PacerClock {
  std::function<std::chrono::nanoseconds()> now;              // a monotonic reading
  std::function<void(std::chrono::nanoseconds)> sleep_until;  // returns at that reading or later
};

// Every window's pacer uses clock from now on; a clock with empty functions restores the
// monotonic clock.
void SetPacerClock(PacerClock clock);

}  // namespace quorvale::seams
