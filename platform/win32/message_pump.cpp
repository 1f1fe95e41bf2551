// PeekMessageA: posted messages first, then input (what the window system has gathered), then
// pending paints, in the order the platform keeps.
//
// A round runs from a PeekMessageA that finds the queue empty to the next one that returns FALSE.
// The system's events are turned into messages once per round, and each backend keeps its share
// of input bounded (see backend.h), so that a flood of input can neither keep the queue from ever
// emptying (the program renders only then) nor pile up in memory. The close request always gets
// through.
#include <windows.h>

#include "platform/win32/backend.h"
#include "platform/win32/layer_state.h"
#include "platform/win32/quit_signals.h"

namespace quorvale::win32 {
namespace {

void PostClose(Window& window) {
  Layer().posted.Post(StampedMessage(window.Handle(), WM_CLOSE, 0, 0));
}

// What came from outside the event queue: a quit signal closes every window, and so does the
// window system for a window it took away.
void PostWindowSystemRequests() {
  if (TakeQuitSignal()) {
    for (Window* window : Layer().windows.All()) PostClose(*window);
  }
  backend::PostWindowSystemRequests();
}

bool TakeQueued(const MessageFilter& filter, bool remove, MSG* out) {
  LayerState& layer = Layer();
  return layer.posted.Take(filter, remove, out) || layer.input.Take(filter, remove, out);
}

bool TakePaint(const MessageFilter& filter, bool remove, MSG* out) {
  for (Window* window : Layer().windows.All()) {
    if (!window->paint_pending) continue;
    const MSG paint = StampedMessage(window->Handle(), WM_PAINT, 0, 0);
    if (!filter.Matches(paint)) continue;
    if (remove) window->paint_pending = false;
    *out = paint;
    return true;
  }
  return false;
}

}  // namespace
}  // namespace quorvale::win32

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
  using namespace quorvale::win32;
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
  const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
  LayerState& layer = Layer();
  PostWindowSystemRequests();
  if (TakeQueued(filter, remove, lpMsg)) return TRUE;
  if (!layer.pumped_this_round) {
    layer.pumped_this_round = true;
    backend::PumpEvents();
    PostWindowSystemRequests();
    if (TakeQueued(filter, remove, lpMsg)) return TRUE;
  }
  if (TakePaint(filter, remove, lpMsg)) return TRUE;
  layer.pumped_this_round = false;
  return FALSE;
}
