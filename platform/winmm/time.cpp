// timeGetTime on the system's monotonic clock, truncated to 32 bits so that it wraps as the
// platform's does.
#include <mmsystem.h>

#include <functional>
#include <utility>

#include "platform/seams/clock_seam.h"
#include "platform/winmm/system_clock.h"

namespace {

std::function<DWORD()>& ReplacementClock() {
  static std::function<DWORD()> clock;
  return clock;
}

}  // namespace

DWORD WINAPI timeGetTime() {
  const auto& clock = ReplacementClock();
  return clock ? clock() : static_cast<DWORD>(quorvale::winmm::MonotonicMilliseconds());
}

namespace quorvale::seams {
void SetClock(std::function<DWORD()> clock) { ReplacementClock() = std::move(clock); }
}  // namespace quorvale::seams
