#include "platform/win32/layer_state.h"

#include <cstdlib>

namespace quorvale::win32 {
namespace {

void ShutDownLayer() { Layer().ShutDown(); }

}  // namespace

void LayerState::ShutDown() {
  posted.Clear();
  input.Clear();
  windows.Clear();
  video.ShutDown();
}

LayerState& Layer() {
  static LayerState layer;
  return layer;
}

// Registered after the first present target was attached: exit handlers and statics go in the
// reverse order of their making, so the windows detach before that registry is destroyed.
void ShutDownAtExit() {
  static const bool registered = std::atexit(ShutDownLayer) == 0;
  static_cast<void>(registered);
}

}  // namespace quorvale::win32
