// A window's making: RegisterClassA, then CreateWindowExA, a hidden native window whose size is the
// client area the caller's outer size leaves inside the frame AdjustWindowRect adds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/kernel32/text.h"
#include "platform/win32/frame_metrics.h"
#include "platform/win32/layer_state.h"

namespace quorvale::win32 {

using kernel32::Cp932ToUtf8;

namespace {

constexpr int kDefaultClientWidth = 640;
constexpr int kDefaultClientHeight = 480;

ClientPlacement PlacementFor(DWORD style, int x, int y, int width, int height) {
  const FrameInsets frame = FrameFor(style, false);
  ClientPlacement placement{false, 0, 0, kDefaultClientWidth, kDefaultClientHeight};
  if (x != CW_USEDEFAULT && y != CW_USEDEFAULT) {
    placement.placed = true;
    placement.x = x + frame.left;
    placement.y = y + frame.top;
  }
  if (width != CW_USEDEFAULT) {
    // No window system makes an empty window; the smallest is one pixel.
    placement.width = std::max(1, width - frame.Width());
    placement.height = std::max(1, height - frame.Height());
  }
  return placement;
}

// A display whose window gets no true-colour visual (8-bit PseudoColor, say) cannot show the
// picture at all, and the program has no way to say so: as with a lost connection, the layer
// ends the process with one line, and the exit hook tears the window system down.
[[noreturn]] void StopWithoutTrueColour() {
  std::fputs("cannot show the picture: the display has no true-colour visual\n", stderr);
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace
}  // namespace quorvale::win32

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (lpWndClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return quorvale::win32::Layer().classes.Register(*lpWndClass);
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND, HMENU, HINSTANCE, LPVOID) {
  using namespace quorvale::win32;
  LayerState& layer = Layer();
  const WindowClass* window_class = layer.classes.Find(lpClassName);
  if (window_class == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (!backend::StartVideo()) return nullptr;
  ShutDownAtExit();
  const ClientPlacement placement = PlacementFor(dwStyle, X, Y, nWidth, nHeight);
  std::unique_ptr<NativeWindow> native =
      backend::CreateNativeWindow(Cp932ToUtf8(lpWindowName), IsResizable(dwStyle), placement);
  if (native == nullptr) return nullptr;
  auto window = std::make_unique<Window>(std::move(native), *window_class);
  const bool can_show = window->CanShowPictures();
  const HWND handle = layer.windows.Add(std::move(window));
  if (!can_show) StopWithoutTrueColour();
  return handle;
}
