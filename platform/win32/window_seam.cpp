// The window layer's test seam.
#include "platform/seams/window_seam.h"

#include <SDL.h>

#include "platform/win32/layer_state.h"
#include "platform/win32/message_box.h"
#include "platform/win32/quit_signals.h"

namespace quorvale::seams {
namespace {

// Bytes in one pixel of the 32-bit output, which is packed: a 640-pixel row takes 2560 bytes.
constexpr int kBytesPerPixel = 4;

bool CopySurface(SDL_Surface& surface, WindowFrame& out) {
  out.width = surface.w;
  out.height = surface.h;
  // Sized before the conversion, which writes straight into this buffer.
  out.pixels.assign(static_cast<std::size_t>(surface.w) * surface.h, 0);
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
  const int converted =
      SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels, surface.pitch,
                        SDL_PIXELFORMAT_RGB888, out.pixels.data(), surface.w * kBytesPerPixel);
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  return converted == 0;
}

}  // namespace

// Gives nothing for an unknown handle, a missing surface or a failed copy, so a caller never sees
// a half-filled frame.
std::optional<WindowFrame> ReadWindowFrame(HWND window) {
  const win32::Window* found = win32::Layer().windows.Find(window);
  if (found == nullptr) return std::nullopt;
  SDL_Surface* surface = SDL_GetWindowSurface(found->Sdl());
  WindowFrame pixels;
  if (surface == nullptr || !CopySurface(*surface, pixels)) return std::nullopt;
  return pixels;
}

// The layer is shut down first, while its classes are still registered. The last error is cleared
// at the end, so that nothing the earlier steps set is left behind.
void ResetWindowLayer() {
  win32::LayerState& layer = win32::Layer();
  layer.ShutDown();
  layer.classes.Clear();
  win32::ForgetQuitSignal();
  win32::ForgetLastMessageBox();
  SetLastError(ERROR_SUCCESS);
}

}  // namespace quorvale::seams
