// The page's clock, performance.now(). A page under test sets Module.quorvaleClock to a function
// of its own, so that it can step the program's time by hand.
#include <emscripten.h>

#include "platform/winmm/system_clock.h"

namespace {

// clang-format off
EM_JS(double, PageMilliseconds, (), {
  const clock = Module["quorvaleClock"];
  return clock ? clock() : performance.now();
});
// clang-format on

}  // namespace

namespace quorvale::winmm {

std::uint64_t MonotonicMilliseconds() {
  const double now = PageMilliseconds();
  return now > 0 ? static_cast<std::uint64_t>(now) : 0;
}

}  // namespace quorvale::winmm
