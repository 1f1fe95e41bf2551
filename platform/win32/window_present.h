// A window's presentation target: puts the device's frames on the window surface.
#pragma once

#include <SDL.h>

#include "platform/common/presentation.h"
#include "platform/win32/present_pacer.h"

namespace quorvale::win32 {

class WindowPresentTarget : public platform::PresentationTarget {
 public:
  explicit WindowPresentTarget(SDL_Window* window) : window_(window) {}

  // Waits for the display's next refresh, then shows the frame. A hidden or minimised window
  // waits the same and draws nothing, so that it does not spin either. False when no surface can
  // be had.
  bool Show(const platform::FrameView& frame) override;
  bool HasShownFrame() const { return shown_frame_; }

 private:
  int RefreshRate() const;

  SDL_Window* window_;
  PresentPacer pacer_;
  bool shown_frame_ = false;
};

}  // namespace quorvale::win32
