/*
 * Wraps an SDL window as the layer's native window and finds such wrappers again by SDL id or X
 * window. Showing goes through the X11 mapping check first, drawing is left to the present target,
 * and ReadFrame copies the window's surface out as 32-bit pixels.
 */
#include "platform/win32/x11/sdl_window.h"

#include "platform/win32/layer_state.h"
#include "platform/win32/x11/x11_connection.h"
#include "platform/win32/x11/x11_window_map.h"

namespace quorvale::win32 {
namespace {

constexpr int kBytesPerPixel = 4;

bool CopySurface(SDL_Surface& surface, seams::WindowFrame& out) {
  out.width = surface.w;
  out.height = surface.h;
  out.pixels.assign(static_cast<std::size_t>(surface.w) * surface.h, 0);
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
  // Both pitches are in bytes. The output rows are packed, so a surface whose rows carry padding
  // comes out without it.
  const int converted =
      SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels, surface.pitch,
                        SDL_PIXELFORMAT_RGB888, out.pixels.data(), surface.w * kBytesPerPixel);
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  return converted == 0;
}

// A linear search over the layer's windows, returning the first match or null. The cast holds only
// while every native window is an SdlNativeWindow.
template <class Matches>
SdlNativeWindow* FindNative(Matches matches) {
  for (Window* window : Layer().windows.All()) {
    auto& native = static_cast<SdlNativeWindow&>(window->Native());
    if (matches(native)) return &native;
  }
  return nullptr;
}

}  // namespace

// target_ is built from window_, so window_ must stay declared first; that order also destroys the
// target before the SDL window it points to.
SdlNativeWindow::SdlNativeWindow(SdlWindowPtr window)
    : window_(std::move(window)), target_(window_.get(), X11WindowOf(window_.get())) {}

SdlNativeWindow::~SdlNativeWindow() {
  // The body runs before the members are destroyed, so this comes ahead of SDL_DestroyWindow.
  if (!target_.OnServer()) ReleaseGoneX11Window(X11Window());
}

bool SdlNativeWindow::IsVisible() const {
  return (SDL_GetWindowFlags(Sdl()) & SDL_WINDOW_HIDDEN) == 0;
}

void SdlNativeWindow::Show() {
  if (MapBeforeSdlShows(X11Window())) SDL_ShowWindow(Sdl());
}

void SdlNativeWindow::Hide() { SDL_HideWindow(Sdl()); }

ClientSize SdlNativeWindow::Size() const {
  ClientSize size;
  SDL_GetWindowSize(Sdl(), &size.width, &size.height);
  return size;
}

std::optional<seams::WindowFrame> SdlNativeWindow::ReadFrame() const {
  SDL_Surface* surface = SDL_GetWindowSurface(Sdl());
  seams::WindowFrame pixels;
  if (surface == nullptr || !CopySurface(*surface, pixels)) return std::nullopt;
  return pixels;
}

SdlNativeWindow* FindSdlWindow(Uint32 window_id) {
  return FindNative([window_id](const SdlNativeWindow& native) {
    return SDL_GetWindowID(native.Sdl()) == window_id;
  });
}

SdlNativeWindow* FindX11Window(unsigned long x11_window) {
  // 0 means no X window; without this check a window that has none would match.
  if (x11_window == 0) return nullptr;
  return FindNative(
      [x11_window](const SdlNativeWindow& native) { return native.X11Window() == x11_window; });
}

}  // namespace quorvale::win32
