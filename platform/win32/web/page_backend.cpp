// The web backend's side of the layer: one canvas per window, the page's close control as the
// close request, message boxes in the page. The page is always there and always seen, so video
// starts at once; keys and the pointer mean nothing to the program, and are not read.
#include <windows.h>

#include "platform/win32/backend.h"
#include "platform/win32/layer_state.h"
#include "platform/win32/web/canvas_window.h"
#include "platform/win32/web/page.h"

namespace quorvale::win32::backend {
namespace {

bool video_up = false;

}  // namespace

bool StartVideo() {
  video_up = true;
  return true;
}
bool VideoUp() { return video_up; }
bool ShowsWindows() { return video_up; }
void ShutDownVideo() { video_up = false; }

std::unique_ptr<NativeWindow> CreateNativeWindow(const std::string& caption, bool,
                                                 const ClientPlacement& placement) {
  page::SetUpCanvas(caption.c_str(), placement.width, placement.height);
  return std::make_unique<CanvasWindow>(placement.width, placement.height);
}

// The close control asks every window to close, as the desktop's close button asks its own.
void PumpEvents() {
  if (!page::TakeCloseRequest()) return;
  LayerState& layer = Layer();
  for (Window* window : layer.windows.All()) {
    layer.input.Post(StampedMessage(window->Handle(), WM_CLOSE, 0, 0));
  }
}

void PostWindowSystemRequests() {}

POINT CursorPosition() { return POINT{0, 0}; }
DWORD MessageTime() { return static_cast<DWORD>(static_cast<unsigned long long>(page::Now())); }
KeyModifiers CurrentModifiers() { return {}; }

void ShowMessageBox(const NativeWindow*, const std::string& text, const std::string& caption,
                    UINT type) {
  page::ShowMessageBox(caption.c_str(), text.c_str(), type);
}

}  // namespace quorvale::win32::backend
