// DefWindowProcA: what a window does with a message its procedure leaves alone. Alt+F4 becomes
// the system menu's Close, that becomes WM_CLOSE, and WM_CLOSE destroys the window; input
// otherwise does nothing.
#include <windows.h>

#include "platform/win32/layer_state.h"

namespace {

constexpr WPARAM kSystemCommandMask = 0xFFF0;  // the low four bits are the platform's own

void Repaint(HWND hWnd) {
  if (quorvale::win32::Window* window = quorvale::win32::Layer().windows.Find(hWnd)) {
    window->paint_pending = false;
    window->Repaint();
  }
}

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM) {
  switch (Msg) {
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4) SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & kSystemCommandMask) == SC_CLOSE) SendMessageA(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_PAINT:
      Repaint(hWnd);
      return 0;
    default:
      return 0;
  }
}
