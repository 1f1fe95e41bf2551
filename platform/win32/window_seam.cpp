// The window layer's test seam.
#include "platform/seams/window_seam.h"

#include "platform/win32/layer_state.h"
#include "platform/win32/message_box.h"
#include "platform/win32/quit_signals.h"

namespace quorvale::seams {

std::optional<WindowFrame> ReadWindowFrame(HWND window) {
  // Looked up rather than cast, so a handle no longer registered gives nullopt.
  const win32::Window* found = win32::Layer().windows.Find(window);
  if (found == nullptr) return std::nullopt;
  return found->Native().ReadFrame();
}

void ResetWindowLayer() {
  win32::LayerState& layer = win32::Layer();
  layer.ShutDown();
  // A name left registered would make its next registration fail with ERROR_CLASS_ALREADY_EXISTS.
  layer.classes.Clear();
  win32::ForgetQuitSignal();
  win32::ForgetLastMessageBox();
  // Last, so an error code set by the steps above doesn't stay behind.
  SetLastError(ERROR_SUCCESS);
}

}  // namespace quorvale::seams
