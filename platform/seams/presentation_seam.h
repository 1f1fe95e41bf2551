// Test seam: what a window showed, whether read back from its surface (window_seam.h) or kept by
// the headless sink of a window without a presentation target. The program never includes this.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace quorvale::seams {

// One frame a window showed, as X8R8G8B8 rows top to bottom, packed (pitch = width).
struct WindowFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The last frame presented headlessly to a window; null when none was.
const WindowFrame* LastHeadlessFrame(HWND window);
void ForgetHeadlessFrames();

}  // namespace quorvale::seams
