// Where a device's Present goes. The device knows nothing of windows: the window layer attaches a
// target to each window it creates, and a window without one presents into a headless sink that
// keeps the last frame (what tests and the frame exporter read).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace quorvale::platform {

// A frame of 32-bit X8R8G8B8 pixels, rows top to bottom.
struct FrameView {
  const std::uint32_t* pixels;
  int width;
  int height;
  int pitch_in_pixels;
  // What the pixels hold, as the device numbers its surfaces' contents: two frames of the same
  // version are the same picture. 0 when it is not known, and the pixels must be compared.
  std::uint64_t version = 0;
  // When set, what owns the pixels: they stay as they are for as long as it is held, so a target
  // may keep the frame by keeping this instead of copying it. Null when the pixels live only for
  // the call.
  std::shared_ptr<const void> owner = nullptr;
};

class PresentationTarget {
 public:
  virtual ~PresentationTarget() = default;
  // Shows the frame; false when the target lost its surface and cannot get it back.
  virtual bool Show(const FrameView& frame) = 0;
};

// Makes the registry now: an exit hook registered after this runs while it still exists.
void PreparePresentationRegistry();

void AttachPresentationTarget(HWND window, PresentationTarget* target);
void DetachPresentationTarget(HWND window);

// Shows the frame on window's target, or keeps it in the headless sink; false when lost.
bool PresentFrame(HWND window, const FrameView& frame);

}  // namespace quorvale::platform
