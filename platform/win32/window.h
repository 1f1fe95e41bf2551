// A window of the layer: its window system's side (backend.h), what it took from its class, and
// whether a paint is due. Its HWND is its own address, handed out opaque and checked against the
// registry before use.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/win32/backend.h"
#include "platform/win32/window_class.h"

namespace quorvale::win32 {

class Window {
 public:
  // Attaches the native window's present target, so the device's frames land on it.
  Window(std::unique_ptr<NativeWindow> native, const WindowClass& window_class);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() { return reinterpret_cast<HWND>(this); }
  NativeWindow& Native() { return *native_; }
  const NativeWindow& Native() const { return *native_; }
  WNDPROC Procedure() const { return procedure_; }
  bool IsVisible() const { return native_->IsVisible(); }
  bool CanShowPictures() const { return native_->CanShowPictures(); }

  // Puts the surface on the screen again; before any frame, filled with the class background.
  void Repaint();

  bool paint_pending = false;  // exposed or newly shown, and no WM_PAINT taken since
  bool being_destroyed = false;

 private:
  std::unique_ptr<NativeWindow> native_;
  WNDPROC procedure_;
  HBRUSH background_;
};

}  // namespace quorvale::win32
