/*
 * Puts finished frames on a window, through X11WindowScreen when there is an X window and a
 * display connection, otherwise through SDL's window surface. Show waits on the pacer, skips what
 * cannot be seen or is already there, draws, and then keeps the frame. Redraw uses that kept frame
 * to restore the window without a new present, so shown_ must hold only frames that were put
 * successfully.
 */
#include "platform/win32/x11/window_present.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/win32/x11/x11_connection.h"
#include "platform/win32/x11/x11_window_screen.h"

namespace quorvale::win32 {
namespace {

constexpr int kBytesPerPixel = 4;

// The two formats differ only in whether the top byte is alpha or unused, so the colour bytes can
// be copied as they are.
bool HasFrameLayout(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_RGB888 ||
         surface.format->format == SDL_PIXELFORMAT_ARGB8888;
}

const std::uint32_t* RowOf(const platform::FrameView& frame, int y) {
  return frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch_in_pixels;
}

// The frame at the top left of the surface, unscaled; the rest of a larger surface black.
bool CopyFrame(const platform::FrameView& frame, SDL_Surface& surface) {
  const int width = std::min(frame.width, surface.w);
  const int height = std::min(frame.height, surface.h);
  const int source_pitch = frame.pitch_in_pixels * kBytesPerPixel;
  const Uint32 black = SDL_MapRGB(surface.format, 0, 0, 0);
  // The two strips do not overlap. A 640x480 frame on an 800x600 surface leaves 160x600 on the
  // right and 640x120 below; a frame at least as large as the surface leaves neither and is
  // cropped.
  const SDL_Rect right{width, 0, surface.w - width, surface.h};
  const SDL_Rect below{0, height, width, surface.h - height};
  if (right.w > 0) SDL_FillRect(&surface, &right, black);
  if (below.h > 0) SDL_FillRect(&surface, &below, black);
  if (!HasFrameLayout(surface)) {
    return SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, frame.pixels, source_pitch,
                             surface.format->format, surface.pixels, surface.pitch) == 0;
  }
  auto* target = static_cast<std::uint8_t*>(surface.pixels);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * kBytesPerPixel;
  for (int y = 0; y < height; ++y) {
    // Copied row by row because the pitches may differ: the surface's is in bytes, the frame's in
    // pixels.
    std::memcpy(target + static_cast<std::ptrdiff_t>(y) * surface.pitch, RowOf(frame, y),
                row_bytes);
  }
  return true;
}

bool CopyLocked(const platform::FrameView& frame, SDL_Surface& surface) {
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
  const bool copied = CopyFrame(frame, surface);
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  return copied;
}

}  // namespace

WindowPresentTarget::WindowPresentTarget(SDL_Window* window, unsigned long x11_window)
    : window_(window), x11_window_(x11_window) {
  // Without both, x11_screen_ stays null, and that null is what sends the other methods down the
  // SDL surface path.
  if (x11_window_ != 0 && X11Display() != nullptr) {
    x11_screen_ = std::make_unique<X11WindowScreen>(X11Display(), x11_window_);
  }
}

WindowPresentTarget::~WindowPresentTarget() = default;

// Asked at every present: the window may have moved to a display with another rate.
int WindowPresentTarget::RefreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  // Falls back to the current mode of the display the window is on. A result of 0 means the rate
  // is unknown.
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) return mode.refresh_rate;
  return 0;
}

bool WindowPresentTarget::OnServer() const { return drawing_ && !X11WindowFailed(x11_window_); }

bool WindowPresentTarget::CanShowPictures() const {
  return x11_screen_ == nullptr || x11_screen_->ShowsTrueColour();
}

bool WindowPresentTarget::CanDraw() const {
  if (!OnServer()) return false;
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool WindowPresentTarget::SurfaceUnchanged() const {
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // The pointer is compared but the old one is never read, as it may dangle. The size is checked
  // too, since a new surface can be allocated at the same address.
  return surface != nullptr && surface == shown_surface_ && surface->w == surface_width_ &&
         surface->h == surface_height_;
}

bool WindowPresentTarget::PutOnSurface(const platform::FrameView& frame) {
  // Asked for every time: SDL makes the surface anew after a resize, and an old pointer dangles.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || !CopyLocked(frame, *surface)) return false;
  shown_surface_ = surface;
  surface_width_ = surface->w;
  surface_height_ = surface->h;
  return SDL_UpdateWindowSurface(window_) == 0;
}

bool WindowPresentTarget::Put(const platform::FrameView& frame) {
  if (x11_screen_ != nullptr) {
    x11_screen_->Put(frame);
    return true;
  }
  return PutOnSurface(frame);
}

bool WindowPresentTarget::Show(const platform::FrameView& frame) {
  // The wait comes before the checks, so presents to a hidden window or of an unchanged frame are
  // paced as well, and a program's loop does not run free on them.
  pacer_.WaitForRefresh(RefreshRate());
  // Having nowhere to draw is not a failure; the frame is not kept either, so shown_ still tells
  // what was last put.
  if (!CanDraw()) return true;
  if (OnScreen(frame)) return true;
  if (!Put(frame)) return false;
  // Kept only after success: had a failed frame been kept, OnScreen could skip the next attempt to
  // show it.
  shown_.Keep(frame);
  return true;
}

bool WindowPresentTarget::OnScreen(const platform::FrameView& frame) {
  // On the SDL path an equal frame is not enough, because a surface made anew no longer holds it.
  return shown_.Matches(frame) && (x11_screen_ != nullptr || SurfaceUnchanged());
}

void WindowPresentTarget::Redraw(bool black_first) {
  if (!OnServer()) return;
  const bool has_frame = !shown_.Empty();
  if (x11_screen_ != nullptr) {
    if (has_frame) {
      x11_screen_->PutAgain();
    } else if (black_first) {
      x11_screen_->PutBlack();
    }
    return;
  }
  if (has_frame) {
    // Goes straight to Put, past the pacer and the OnScreen test, which would find the frame
    // unchanged and skip the repair.
    Put(shown_.View());
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (black_first) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  // Runs without black_first too, and then sends the surface's present contents to the window.
  SDL_UpdateWindowSurface(window_);
}

}  // namespace quorvale::win32
