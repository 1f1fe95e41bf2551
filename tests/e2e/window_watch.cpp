/*
 * Polls a window through the probe and judges each capture: the expected picture ends the wait,
 * black or an allowed one continues it, another fails the test. A failed assertion only returns
 * from WaitForPicture, so the caller must check for it before going on.
 */
#include "tests/e2e/window_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace quorvale::e2e {

bool AllBlack(const Pixels& picture) {
  return std::all_of(picture.values.begin(), picture.values.end(),
                     [](std::uint32_t pixel) { return pixel == 0; });
}

void WaitForPicture(XWindowProbe& probe, const Pixels& expected, const std::vector<Pixels>& allowed,
                    const Watch& watch, std::chrono::steady_clock::time_point* seen) {
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + watch.timeout;
  Pixels last;
  while (steady_clock::now() < deadline) {
    // Taken before the capture, so the time reported is never later than the moment the picture
    // was read.
    const auto taken = steady_clock::now();
    const std::optional<Pixels> shown = probe.Capture();
    ASSERT_TRUE(shown.has_value()) << "the window cannot be read";
    last = *shown;
    if (last == expected) {
      if (seen != nullptr) *seen = taken;
      return;
    }
    const bool known =
        AllBlack(last) || std::find(allowed.begin(), allowed.end(), last) != allowed.end();
    ASSERT_TRUE(known) << testing::Difference(last, expected, watch.label);
    std::this_thread::sleep_for(watch.poll);
  }
  FAIL() << "never shown: " << testing::Difference(last, expected, watch.label);
}

}  // namespace quorvale::e2e
