// Test seam: what the window layer showed and said, and a clean slate between tests. The program
// never includes this.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::seams {

// The last message box asked for, with text and caption converted to UTF-8.
struct MessageBoxRecord {
  std::string text;
  std::string caption;
  UINT type = 0;
};
std::optional<MessageBoxRecord> LastMessageBox();

// What a window's surface holds now, as X8R8G8B8 rows top to bottom (pitch = width). Works under
// SDL's offscreen driver too. Empty for a handle that is not a window.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
std::optional<WindowPixels> ReadWindowPixels(HWND window);

// Destroys every window without calling its procedure, unregisters every class, empties the
// queue, forgets the last message box and error, and stops SDL video.
void ResetWindowLayer();

}  // namespace quorvale::seams
