// Everything the window layer keeps, in one place so that it is torn down in a known order:
// the windows go before SDL video stops.
#pragma once

#include "platform/win32/message_queue.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/window_class.h"
#include "platform/win32/window_registry.h"

namespace quorvale::win32 {

struct LayerState {
  SdlVideo video;  // first, so it is destroyed last
  WindowClassRegistry classes;
  WindowRegistry windows;
  // As on the platform, posted messages (PostMessageA, WM_CHAR) go before input from SDL.
  MessageQueue posted;
  MessageQueue input;

  ~LayerState() { ShutDown(); }
  // Destroys the windows without telling their procedures, then stops SDL video.
  void ShutDown();
};

LayerState& Layer();

// From the first window on, the layer shuts down at exit before the statics it uses are gone.
void ShutDownAtExit();

}  // namespace quorvale::win32
