// A window's presentation target: puts the device's frames on the window surface.
#pragma once

#include <SDL.h>

#include "platform/common/presentation.h"
#include "platform/win32/present_pacer.h"

namespace quorvale::win32 {

class WindowPresentTarget : public platform::PresentationTarget {
 public:
  // x11_window is the server's window behind it, or 0 when SDL does not run on X11.
  WindowPresentTarget(SDL_Window* window, unsigned long x11_window)
      : window_(window), x11_window_(x11_window) {}

  // Waits for the display's next refresh, then shows the frame. A hidden or minimised window
  // waits the same and draws nothing, so that it does not spin either. False when no surface can
  // be had.
  bool Show(const platform::FrameView& frame) override;
  bool HasShownFrame() const { return shown_frame_; }
  unsigned long X11Window() const { return x11_window_; }
  // The server no longer has the window (another client destroyed it): frames are still paced
  // and taken, but drawn nowhere, so no request fails again.
  void StopDrawing() { drawing_ = false; }
  // False once the server has lost the window, by a destroy seen or a request that failed.
  bool OnServer() const;

 private:
  int RefreshRate() const;
  bool CanDraw() const;

  SDL_Window* window_;
  unsigned long x11_window_;
  PresentPacer pacer_;
  bool drawing_ = true;
  bool shown_frame_ = false;
};

}  // namespace quorvale::win32
