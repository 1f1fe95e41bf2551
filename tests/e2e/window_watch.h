// Watching a window until it shows a picture, for the program on Linux and on Wine alike: every
// capture on the way must be black or one of the pictures allowed before it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/picture.h"
#include "tests/e2e/x_window_probe.h"

namespace quorvale::e2e {

// What a window shows before its first frame.
bool AllBlack(const Pixels& picture);

struct Watch {
  std::chrono::milliseconds timeout;
  std::chrono::milliseconds poll;
  // Names the pictures a failure leaves behind, beside the test's own name.
  std::string label = "shown";
};

// Polls until the window shows expected, and gives the time of the capture that showed it. A
// capture that is neither black nor allowed fails at once; both pictures are then left behind.
void WaitForPicture(XWindowProbe& probe, const Pixels& expected, const std::vector<Pixels>& allowed,
                    const Watch& watch, std::chrono::steady_clock::time_point* seen = nullptr);

}  // namespace quorvale::e2e
