// Test seam: what the window layer showed and said, and a clean slate between tests. The program
// never includes this.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/seams/presentation_seam.h"

namespace quorvale::seams {

// The last message box asked for, with text and caption converted to UTF-8.
struct MessageBoxRecord {
  std::string text;
  std::string caption;
  UINT type = 0;
};
std::optional<MessageBoxRecord> LastMessageBox();

// What a window's surface holds now. Works under SDL's offscreen driver too. Empty for a handle
// that is not a window.
std::optional<WindowFrame> ReadWindowFrame(HWND window);

// Destroys every window without calling its procedure, unregisters every class, empties the
// queue, forgets the last message box and error, and stops SDL video.
void ResetWindowLayer();

}  // namespace quorvale::seams
