// The frame the layer draws around a client area, in pixels. The native window is the client area
// alone, so these fixed metrics only have to agree between AdjustWindowRect and CreateWindowExA.
#pragma once

#include <windows.h>

namespace quorvale::win32 {

struct FrameInsets {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;

  LONG Width() const { return left + right; }
  LONG Height() const { return top + bottom; }
};

FrameInsets FrameFor(DWORD style, bool has_menu);

// A window the user cannot resize keeps the client size it was created with.
bool IsResizable(DWORD style);

}  // namespace quorvale::win32
