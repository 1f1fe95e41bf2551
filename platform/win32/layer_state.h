// Everything the window layer keeps, in one place so that it is torn down in a known order:
// the windows go before the window system stops. The parts it holds know nothing of it; what the
// layer's calls need of more than one part is here.
#pragma once

#include <windows.h>

#include "platform/win32/message_queue.h"
#include "platform/win32/window_class.h"
#include "platform/win32/window_registry.h"

namespace quorvale::win32 {

struct LayerState {
  WindowClassRegistry classes;
  WindowRegistry windows;
  // As on the platform, posted messages (PostMessageA, WM_CHAR) go before input.
  MessageQueue posted;
  MessageQueue input;
  // The system's events were turned into messages since the queue last ran empty (see
  // PeekMessageA).
  bool pumped_this_round = false;

  // The one shut-down: destroys the windows without telling their procedures, then stops the
  // window system. Safe to call again, and from inside itself (a failing call made while shutting
  // down), where it does nothing. The members' own destructors then find nothing left to do.
  void ShutDown();

 private:
  bool shutting_down_ = false;
};

LayerState& Layer();

// The layer shuts down at exit, before the statics it uses are gone; asked for once the window
// system is up, so that the statics its start made outlive the hook. Asking again does nothing.
void ShutDownAtExit();

// The window that handle names, with the last error set when there is none.
Window* FindWindowOrFail(HWND handle);

// A message as the queue hands it out: with the time and the cursor position filled in.
MSG StampedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quorvale::win32
