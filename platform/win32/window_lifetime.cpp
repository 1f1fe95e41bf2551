// What the program does with a window once it exists: show it, paint it, measure it, destroy it.
#include <windows.h>

#include "platform/win32/layer_state.h"

using quorvale::win32::FindWindowOrFail;
using quorvale::win32::Layer;
using quorvale::win32::Window;

// Sends WM_DESTROY while the window still exists, then lets it and its queued messages go.
BOOL WINAPI DestroyWindow(HWND hWnd) {
  Window* window = FindWindowOrFail(hWnd);
  if (window == nullptr || window->being_destroyed) return FALSE;
  window->being_destroyed = true;
  SendMessageA(hWnd, WM_DESTROY, 0, 0);
  Layer().posted.DropFor(hWnd);
  Layer().input.DropFor(hWnd);
  Layer().windows.Remove(hWnd);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window* window = FindWindowOrFail(hWnd);
  if (window == nullptr || lpRect == nullptr) return FALSE;
  const quorvale::win32::ClientSize size = window->Native().Size();
  *lpRect = RECT{0, 0, size.width, size.height};
  return TRUE;
}

// Returns whether the window was visible before. Showing paints it at once, so the client area
// never shows what was on the screen beneath; a WM_PAINT follows.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  Window* window = FindWindowOrFail(hWnd);
  if (window == nullptr) return FALSE;
  const bool was_visible = window->IsVisible();
  if (nCmdShow == SW_HIDE) {
    window->Native().Hide();
  } else if (!was_visible) {
    window->Native().Show();
    window->Repaint();
    window->paint_pending = true;
  }
  return was_visible ? TRUE : FALSE;
}

// Sends the pending WM_PAINT straight to the window procedure, past the queue.
BOOL WINAPI UpdateWindow(HWND hWnd) {
  Window* window = FindWindowOrFail(hWnd);
  if (window == nullptr) return FALSE;
  if (window->paint_pending) {
    window->paint_pending = false;
    SendMessageA(hWnd, WM_PAINT, 0, 0);
  }
  return TRUE;
}
