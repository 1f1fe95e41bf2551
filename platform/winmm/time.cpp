// timeGetTime on the monotonic clock, truncated to 32 bits so that it wraps as the platform's does.
#include <mmsystem.h>

#include <chrono>
#include <functional>
#include <utility>

#include "platform/seams/clock_seam.h"

namespace {

std::function<DWORD()>& ReplacementClock() {
  static std::function<DWORD()> clock;
  return clock;
}

DWORD MonotonicMilliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return static_cast<DWORD>(static_cast<unsigned long long>(ms));
}

}  // namespace

DWORD WINAPI timeGetTime() {
  const auto& clock = ReplacementClock();
  return clock ? clock() : MonotonicMilliseconds();
}

namespace quorvale::seams {
void SetClock(std::function<DWORD()> clock) { ReplacementClock() = std::move(clock); }
}  // namespace quorvale::seams
