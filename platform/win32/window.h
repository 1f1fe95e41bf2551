// A window of the layer: its SDL window, what it took from its class, and its present target.
// Its HWND is its own address, handed out opaque and checked against the registry before use.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <memory>

#include "platform/win32/window_class.h"
#include "platform/win32/window_present.h"

namespace quorvale::win32 {

struct SdlWindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

class Window {
 public:
  // Attaches the window's present target, so the device's frames land on it.
  Window(SdlWindowPtr sdl_window, const WindowClass& window_class);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() { return reinterpret_cast<HWND>(this); }
  SDL_Window* Sdl() const { return sdl_window_.get(); }
  WNDPROC Procedure() const { return procedure_; }
  bool IsVisible() const;
  unsigned long X11Window() const { return target_.X11Window(); }
  bool CanShowPictures() const { return target_.CanShowPictures(); }
  // Another client destroyed the window on the server.
  void MarkGoneFromServer() { target_.StopDrawing(); }

  // Puts the surface on the screen again; before any frame, filled with the class background.
  void Repaint();

  bool paint_pending = false;  // exposed or newly shown, and no WM_PAINT taken since
  bool being_destroyed = false;

 private:
  SdlWindowPtr sdl_window_;
  WNDPROC procedure_;
  HBRUSH background_;
  WindowPresentTarget target_;
};

}  // namespace quorvale::win32
