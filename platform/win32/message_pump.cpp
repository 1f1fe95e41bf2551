// PeekMessageA: posted messages first, then input (what SDL has gathered), then pending paints,
// in the order the platform keeps.
#include <SDL.h>
#include <windows.h>

#include <array>

#include "platform/win32/layer_state.h"
#include "platform/win32/sdl_event_messages.h"

namespace quorvale::win32 {
namespace {

// Takes only what is there now, so a flood of motion cannot keep the caller here.
void PumpSdlEvents() {
  if (!Layer().video.IsUp()) return;
  SDL_PumpEvents();
  std::array<SDL_Event, 32> events;
  int count = 0;
  while ((count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                 SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
    for (int i = 0; i < count; ++i) QueueMessagesFor(events[static_cast<std::size_t>(i)]);
  }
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
  if (layer.posted.Take(filter, remove, lpMsg) || layer.input.Take(filter, remove, lpMsg)) {
    return TRUE;
  }
  PumpSdlEvents();
  if (layer.input.Take(filter, remove, lpMsg)) return TRUE;
  return TakePaint(filter, remove, lpMsg) ? TRUE : FALSE;
}
