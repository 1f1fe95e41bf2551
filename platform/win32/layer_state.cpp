#include "platform/win32/layer_state.h"

#include <cstdlib>

#include "platform/common/presentation.h"
#include "platform/win32/x11_connection.h"

namespace quorvale::win32 {
namespace {

void ShutDownLayer() { Layer().ShutDown(); }

}  // namespace

void LayerState::ShutDown() {
  if (shutting_down_) return;
  shutting_down_ = true;
  posted.Clear();
  input.Clear();
  windows.Clear();
  video.ShutDown();
  ForgetX11Windows();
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

}  // namespace quorvale::win32
