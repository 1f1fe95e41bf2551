// A window's making: RegisterClassA, then CreateWindowExA, a hidden SDL window whose size is the
// client area the caller's outer size leaves inside the frame AdjustWindowRect adds.
#include <SDL.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/kernel32/last_error.h"
#include "platform/kernel32/text.h"
#include "platform/win32/frame_metrics.h"
#include "platform/win32/layer_state.h"

namespace quorvale::win32 {

using kernel32::Cp932ToUtf8;
using kernel32::SetLastErrorWithReason;

namespace {

constexpr int kDefaultClientWidth = 640;
constexpr int kDefaultClientHeight = 480;

struct ClientPlacement {
  int x;
  int y;
  int width;
  int height;
};

ClientPlacement PlacementFor(DWORD style, int x, int y, int width, int height) {
  const FrameInsets frame = FrameFor(style, false);
  ClientPlacement placement{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kDefaultClientWidth,
                            kDefaultClientHeight};
  if (x != CW_USEDEFAULT && y != CW_USEDEFAULT) {
    placement.x = x + frame.left;
    placement.y = y + frame.top;
  }
  if (width != CW_USEDEFAULT) {
    // SDL cannot make an empty window; the smallest it makes is one pixel.
    placement.width = std::max(1, width - frame.Width());
    placement.height = std::max(1, height - frame.Height());
  }
  return placement;
}

// Without a sizing frame the size is fixed, and the window manager is told so (min = max).
void FixSize(SDL_Window* window, const ClientPlacement& placement) {
  SDL_SetWindowResizable(window, SDL_FALSE);
  SDL_SetWindowMinimumSize(window, placement.width, placement.height);
  SDL_SetWindowMaximumSize(window, placement.width, placement.height);
}

SdlWindowPtr MakeSdlWindow(LPCSTR caption, DWORD style, const ClientPlacement& placement) {
  const Uint32 flags = SDL_WINDOW_HIDDEN | (IsResizable(style) ? Uint32{SDL_WINDOW_RESIZABLE} : 0u);
  SdlWindowPtr window(SDL_CreateWindow(Cp932ToUtf8(caption).c_str(), placement.x, placement.y,
                                       placement.width, placement.height, flags));
  if (window == nullptr) {
    SetLastErrorWithReason(ERROR_NO_DISPLAY, SDL_GetError());
  } else if (!IsResizable(style)) {
    FixSize(window.get(), placement);
  }
  return window;
}

// A display whose window gets no true-colour visual (8-bit PseudoColor, say) cannot show the
// picture at all, and the program has no way to say so: as with a lost connection, the layer
// ends the process with one line, and the exit hook tears SDL down.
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
  if (!layer.video.Start()) return nullptr;
  ShutDownAtExit();
  const ClientPlacement placement = PlacementFor(dwStyle, X, Y, nWidth, nHeight);
  SdlWindowPtr sdl_window = MakeSdlWindow(lpWindowName, dwStyle, placement);
  if (sdl_window == nullptr) return nullptr;
  auto window = std::make_unique<Window>(std::move(sdl_window), *window_class);
  const bool can_show = window->CanShowPictures();
  const HWND handle = layer.windows.Add(std::move(window));
  if (!can_show) StopWithoutTrueColour();
  return handle;
}
