// A window's presentation target: puts the device's frames on the window. On X it draws with
// Xlib itself (see x11_window_screen.h); elsewhere on SDL's window surface.
//
// A present that would put the same picture on the screen again is skipped (shown_frame.h). What
// the screen lost is put back by Redraw (an expose, the window shown), and a new surface is always
// drawn.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/common/presentation.h"
#include "platform/win32/present_pacer.h"
#include "platform/win32/shown_frame.h"

namespace quorvale::win32 {

class X11WindowScreen;

class WindowPresentTarget : public platform::PresentationTarget {
 public:
  // x11_window is the server's window behind it, or 0 when SDL does not run on X11.
  WindowPresentTarget(SDL_Window* window, unsigned long x11_window);
  ~WindowPresentTarget() override;

  // Waits for the display's next refresh, then shows the frame. A hidden or minimised window
  // waits the same and draws nothing, so that it does not spin either. False when no surface can
  // be had.
  bool Show(const platform::FrameView& frame) override;
  // Puts the last frame shown on the screen again; before any frame, black if black_first.
  void Redraw(bool black_first);
  // False on a display whose window has no true-colour visual: no picture can be shown there.
  bool CanShowPictures() const;
  unsigned long X11Window() const { return x11_window_; }
  // The server no longer has the window (another client destroyed it): frames are still paced
  // and taken, but drawn nowhere, so no request fails again.
  void StopDrawing() { drawing_ = false; }
  // False once the server has lost the window, by a destroy seen or a request that failed.
  bool OnServer() const;

 private:
  int RefreshRate() const;
  bool CanDraw() const;
  bool OnScreen(const platform::FrameView& frame);
  bool SurfaceUnchanged() const;
  bool Put(const platform::FrameView& frame);
  bool PutOnSurface(const platform::FrameView& frame);

  SDL_Window* window_;
  unsigned long x11_window_;
  std::unique_ptr<X11WindowScreen> x11_screen_;
  PresentPacer pacer_;
  bool drawing_ = true;
  ShownFrame shown_;  // what the screen shows now
  // SDL's surface it went to: a new one holds nothing yet.
  const SDL_Surface* shown_surface_ = nullptr;
  int surface_width_ = 0;
  int surface_height_ = 0;
};

}  // namespace quorvale::win32
