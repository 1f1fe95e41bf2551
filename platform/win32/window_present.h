// A window's presentation target: puts the device's frames on the window surface.
#pragma once

#include <SDL.h>

#include "platform/common/presentation.h"

namespace quorvale::win32 {

class WindowPresentTarget : public platform::PresentationTarget {
 public:
  explicit WindowPresentTarget(SDL_Window* window) : window_(window) {}

  // Draws nothing while the window is hidden or minimised; false when no surface can be had.
  bool Show(const platform::FrameView& frame) override;
  bool HasShownFrame() const { return shown_frame_; }

 private:
  SDL_Window* window_;
  bool shown_frame_ = false;
};

}  // namespace quorvale::win32
