// What the window layer knows of the desktop, for the adapter's display mode.
#pragma once

namespace quorvale::platform {

struct DesktopSize {
  int width;
  int height;
};

// Set by the window layer once it has a display; until then the adapter assumes 1024x768.
void SetDesktopSize(DesktopSize size);
DesktopSize CurrentDesktopSize();

}  // namespace quorvale::platform
