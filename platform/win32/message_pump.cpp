// PeekMessageA: posted messages first, then input (what SDL has gathered), then pending paints,
// in the order the platform keeps.
//
// A round runs from a PeekMessageA that finds the queue empty to the next one that returns FALSE.
// SDL's events are turned into messages once per round, and at most kInputEventsPerRound of them
// are input, so that a flood of input (or of focus and other state events, see
// x11_event_thinning.h) can neither keep the queue from ever emptying (the program
// renders only then) nor pile up in memory. The close request always gets through.
#include <SDL.h>
#include <windows.h>

#include <array>

#include "platform/win32/layer_state.h"
#include "platform/win32/quit_signals.h"
#include "platform/win32/sdl_event_messages.h"
#include "platform/win32/x11_connection.h"

namespace quorvale::win32 {
namespace {

constexpr int kInputEventsPerRound = 256;
// Focus, crossing, keymap, mapping and visibility events SDL may handle in a round: a few of
// them cost a round trip each, and one of each kind tells the latest state.
constexpr int kStateEventsPerRound = 8;

// Keys, text, pointer, controllers, touch and gestures: everything up to the clipboard's events.
bool IsInputEvent(Uint32 type) { return type >= SDL_KEYDOWN && type < SDL_CLIPBOARDUPDATE; }

// Takes only what is there now, and drops the input past this round's share.
void PumpSdlEvents() {
  if (!Layer().video.IsUp()) return;
  ThinX11Events(kInputEventsPerRound, kStateEventsPerRound);
  SDL_PumpEvents();
  std::array<SDL_Event, 64> events;
  int input_left = kInputEventsPerRound;
  int count = 0;
  while ((count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                 SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
    for (int i = 0; i < count; ++i) {
      const SDL_Event& event = events[static_cast<std::size_t>(i)];
      if (IsInputEvent(event.type) && input_left-- <= 0) continue;
      QueueMessagesFor(event);
    }
  }
}

void PostClose(Window& window) {
  Layer().posted.Post(StampedMessage(window.Handle(), WM_CLOSE, 0, 0));
}

// What came from outside the event queue: a quit signal closes every window, and a window that
// another client destroyed is closed as the close request would close it.
void PostWindowSystemRequests() {
  LayerState& layer = Layer();
  if (TakeQuitSignal()) {
    for (Window* window : layer.windows.All()) PostClose(*window);
  }
  for (unsigned long x11_window : TakeDestroyedX11Windows()) {
    Window* window = layer.windows.FindByX11Window(x11_window);
    if (window == nullptr) continue;
    window->MarkGoneFromServer();
    PostClose(*window);
  }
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
    PumpSdlEvents();
    PostWindowSystemRequests();
    if (TakeQueued(filter, remove, lpMsg)) return TRUE;
  }
  if (TakePaint(filter, remove, lpMsg)) return TRUE;
  layer.pumped_this_round = false;
  return FALSE;
}
