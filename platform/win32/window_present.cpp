#include "platform/win32/window_present.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/win32/x11_connection.h"

namespace quorvale::win32 {
namespace {

constexpr int kBytesPerPixel = 4;

// Both formats hold red, green and blue in the same bits of a 32-bit pixel, so rows can be copied
// without conversion.
bool HasFrameLayout(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_RGB888 ||
         surface.format->format == SDL_PIXELFORMAT_ARGB8888;
}

// The overlap of frame and surface, from the top left: sizes agree in practice, and a window
// that grew keeps what it showed outside the frame.
bool CopyFrame(const platform::FrameView& frame, SDL_Surface& surface) {
  const int width = std::min(frame.width, surface.w);
  const int height = std::min(frame.height, surface.h);
  const int source_pitch = frame.pitch_in_pixels * kBytesPerPixel;
  if (!HasFrameLayout(surface)) {
    return SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, frame.pixels, source_pitch,
                             surface.format->format, surface.pixels, surface.pitch) == 0;
  }
  const auto* source = reinterpret_cast<const std::uint8_t*>(frame.pixels);
  auto* target = static_cast<std::uint8_t*>(surface.pixels);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * kBytesPerPixel;
  for (int y = 0; y < height; ++y) {
    std::memcpy(target + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                source + static_cast<std::ptrdiff_t>(y) * source_pitch, row_bytes);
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

// Asked at every present: the window may have moved to a display with another rate.
int WindowPresentTarget::RefreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  // The window's own mode gave no rate, so the mode of the display it is on is asked; 0 means the
  // rate is unknown.
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) return mode.refresh_rate;
  return 0;
}

bool WindowPresentTarget::OnServer() const { return drawing_ && !X11WindowFailed(x11_window_); }

bool WindowPresentTarget::CanDraw() const {
  if (!OnServer()) return false;
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool WindowPresentTarget::Show(const platform::FrameView& frame) {
  pacer_.WaitForRefresh(RefreshRate());
  if (!CanDraw()) return true;
  // Asked for every time: SDL makes the surface anew after a resize, and an old pointer dangles.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || !CopyLocked(frame, *surface)) return false;
  shown_frame_ = true;
  return SDL_UpdateWindowSurface(window_) == 0;
}

}  // namespace quorvale::win32
