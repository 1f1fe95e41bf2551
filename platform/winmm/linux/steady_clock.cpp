/*
 * Supplies timeGetTime's milliseconds from the steady clock, which never runs backwards.
 */
#include <chrono>

#include "platform/winmm/system_clock.h"

namespace quorvale::winmm {

std::uint64_t MonotonicMilliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // The cast drops part milliseconds: 1,999,999 ns gives 1.
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace quorvale::winmm
