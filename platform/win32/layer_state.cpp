#include "platform/win32/layer_state.h"

#include <cstdlib>

#include "platform/common/presentation.h"
#include "platform/kernel32/last_error.h"
#include "platform/win32/backend.h"

namespace quorvale::win32 {

using kernel32::kErrorInvalidWindowHandle;

namespace {

void ShutDownLayer() { Layer().ShutDown(); }

}  // namespace

void LayerState::ShutDown() {
  if (shutting_down_) return;
  shutting_down_ = true;
  posted.Clear();
  input.Clear();
  windows.Clear();
  backend::ShutDownVideo();
  pumped_this_round = false;
  shutting_down_ = false;
}

LayerState& Layer() {
  static LayerState layer;
  return layer;
}

// Exit handlers and statics go in the reverse order of their making: the registry the windows
// detach from is made first, so that it outlives the hook.
void ShutDownAtExit() {
  platform::PreparePresentationRegistry();
  static const bool registered = std::atexit(ShutDownLayer) == 0;
  static_cast<void>(registered);
}

Window* FindWindowOrFail(HWND handle) {
  Window* window = Layer().windows.Find(handle);
  if (window == nullptr) SetLastError(kErrorInvalidWindowHandle);
  return window;
}

MSG StampedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, backend::MessageTime(), backend::CursorPosition()};
}

}  // namespace quorvale::win32
