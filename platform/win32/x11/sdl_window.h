// The x11 backend's window: an SDL window, with Xlib underneath where SDL runs on X11, and the
// present target that puts the device's frames on it.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/win32/backend.h"
#include "platform/win32/x11/window_present.h"

namespace quorvale::win32 {

struct SdlWindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

class SdlNativeWindow final : public NativeWindow {
 public:
  explicit SdlNativeWindow(SdlWindowPtr window);
  ~SdlNativeWindow() override;
  SdlNativeWindow(const SdlNativeWindow&) = delete;
  SdlNativeWindow& operator=(const SdlNativeWindow&) = delete;

  platform::PresentationTarget& PresentTarget() override { return target_; }
  bool IsVisible() const override;
  // A window no one maps yet (see x11_window_map.h) is shown by whoever maps it later, and
  // painted then by its expose.
  void Show() override;
  void Hide() override;
  ClientSize Size() const override;
  void Repaint(bool black_first) override { target_.Redraw(black_first); }
  bool CanShowPictures() const override { return target_.CanShowPictures(); }
  std::optional<seams::WindowFrame> ReadFrame() const override;

  SDL_Window* Sdl() const { return window_.get(); }
  unsigned long X11Window() const { return target_.X11Window(); }
  // Another client destroyed the window on the server.
  void MarkGoneFromServer() { target_.StopDrawing(); }

 private:
  SdlWindowPtr window_;
  WindowPresentTarget target_;
};

// The layer's windows are all of this backend: the native side of each, by SDL's id or X's.
SdlNativeWindow* FindSdlWindow(Uint32 window_id);
SdlNativeWindow* FindX11Window(unsigned long x11_window);

}  // namespace quorvale::win32
