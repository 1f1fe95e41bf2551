/*
 * Binds an SDL window to the present target that draws on it: the target is attached under the
 * window's handle on construction and detached first on destruction.
 */
#include "platform/win32/window.h"

#include "platform/win32/stock_objects.h"
#include "platform/win32/x11_connection.h"

namespace quorvale::win32 {
Window::Window(SdlWindowPtr sdl_window, const WindowClass& window_class)
    : sdl_window_(std::move(sdl_window)),
      procedure_(window_class.procedure),
      background_(window_class.background),
      target_(sdl_window_.get(), X11WindowOf(sdl_window_.get())) {
  platform::AttachPresentationTarget(Handle(), &target_);
}

Window::~Window() {
  platform::DetachPresentationTarget(Handle());
  // Members are destroyed after this body, target_ before sdl_window_, so the event is already
  // queued when the deleter calls SDL_DestroyWindow.
  if (!target_.OnServer()) ReleaseGoneX11Window(X11Window());
}

bool Window::IsVisible() const { return (SDL_GetWindowFlags(Sdl()) & SDL_WINDOW_HIDDEN) == 0; }

void Window::Repaint() { target_.Redraw(IsBlackBrush(background_)); }

}  // namespace quorvale::win32
