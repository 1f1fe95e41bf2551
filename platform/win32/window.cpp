/*
 * Keeps the window's present target attached under its handle for as long as the window lives; the
 * destructor body detaches it before native_ is destroyed.
 */
#include "platform/win32/window.h"

#include "platform/win32/stock_objects.h"

namespace quorvale::win32 {
Window::Window(std::unique_ptr<NativeWindow> native, const WindowClass& window_class)
    : native_(std::move(native)),
      procedure_(window_class.procedure),
      background_(window_class.background) {
  platform::AttachPresentationTarget(Handle(), &native_->PresentTarget());
}

Window::~Window() { platform::DetachPresentationTarget(Handle()); }

void Window::Repaint() { native_->Repaint(IsBlackBrush(background_)); }

}  // namespace quorvale::win32
