// What the program does with a window once it exists: show it, paint it, measure it, destroy it.
#include <SDL.h>
#include <windows.h>

#include "platform/win32/layer_state.h"
#include "platform/win32/x11_window_map.h"

using quorvale::win32::FindWindowOrFail;
using quorvale::win32::Layer;
using quorvale::win32::MapBeforeSdlShows;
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
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window->Sdl(), &width, &height);
  *lpRect = RECT{0, 0, width, height};
  return TRUE;
}

// Returns whether the window was visible before. Showing paints it at once, so the client area
// never shows what was on the screen beneath; a WM_PAINT follows. A window no one maps yet (see
// x11_window_map.h) is shown by whoever maps it later, and painted then by its expose.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  Window* window = FindWindowOrFail(hWnd);
  if (window == nullptr) return FALSE;
  const bool was_visible = window->IsVisible();
  if (nCmdShow == SW_HIDE) {
    SDL_HideWindow(window->Sdl());
  } else if (!was_visible) {
    if (MapBeforeSdlShows(window->X11Window())) SDL_ShowWindow(window->Sdl());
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
