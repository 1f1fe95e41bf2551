// Handing messages to window procedures: at once (SendMessageA, DispatchMessageA) or through the
// queue (PostMessageA, and the WM_CHAR that TranslateMessage makes).
#include <windows.h>

#include "platform/win32/layer_state.h"
#include "platform/win32/virtual_keys.h"

using quorvale::win32::FindWindowOrFail;
using quorvale::win32::Layer;
using quorvale::win32::StampedMessage;
using quorvale::win32::Window;

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // A message for no window is the thread's own; it waits in the queue like any other.
  if (hWnd != nullptr && FindWindowOrFail(hWnd) == nullptr) return FALSE;
  Layer().posted.Post(StampedMessage(hWnd, Msg, wParam, lParam));
  return TRUE;
}

// The procedure is called through a copy of its address: it may destroy its own window.
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowOrFail(hWnd);
  if (window == nullptr) return 0;
  const WNDPROC procedure = window->Procedure();
  return procedure(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (lpMsg == nullptr || lpMsg->hwnd == nullptr) return 0;
  return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// Key messages count as translated whether or not they make a character.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (lpMsg == nullptr) return FALSE;
  if (lpMsg->message == WM_KEYUP || lpMsg->message == WM_SYSKEYUP ||
      lpMsg->message == WM_SYSKEYDOWN) {
    return TRUE;
  }
  if (lpMsg->message != WM_KEYDOWN) return FALSE;
  const quorvale::win32::KeyModifiers modifiers = quorvale::win32::backend::CurrentModifiers();
  const auto character = quorvale::win32::CharacterFor(static_cast<UINT>(lpMsg->wParam),
                                                       modifiers.shift, modifiers.caps_lock);
  if (character) {
    PostMessageA(lpMsg->hwnd, WM_CHAR, static_cast<unsigned char>(*character), lpMsg->lParam);
  }
  return TRUE;
}
