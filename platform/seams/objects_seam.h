// Test seam: how many platform objects are alive, so that a test can prove teardown released
// everything exactly once; and what a window without a presentation target was last shown. The
// program never includes this.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace quorvale::seams {

// How many platform objects are alive right now.
int LiveObjectCount();

// The last frame presented headlessly to a window, packed (pitch = width).
struct HeadlessFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
const HeadlessFrame* LastHeadlessFrame(HWND window);
void ForgetHeadlessFrames();

}  // namespace quorvale::seams
