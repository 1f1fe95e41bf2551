// The x11 backend's side of the layer: SDL2's video, its windows and events, and Xlib where SDL
// runs on X11.
#include <SDL.h>
#include <windows.h>

#include <array>

#include "platform/kernel32/last_error.h"
#include "platform/win32/backend.h"
#include "platform/win32/layer_state.h"
#include "platform/win32/x11/message_box_x11.h"
#include "platform/win32/x11/sdl_event_messages.h"
#include "platform/win32/x11/sdl_video.h"
#include "platform/win32/x11/sdl_window.h"
#include "platform/win32/x11/x11_connection.h"

namespace quorvale::win32 {
namespace {

constexpr int kInputEventsPerRound = 256;
// Focus, crossing, keymap, mapping and visibility events SDL may handle in a round: a few of
// them cost a round trip each, and one of each kind tells the latest state.
constexpr int kStateEventsPerRound = 8;

constexpr UINT kIconMask = 0x000000F0;
constexpr UINT kIconWarning = 0x00000030;

SdlVideo& Video() {
  static SdlVideo video;
  return video;
}

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && SDL_strcmp(driver, "x11") == 0;
}

// Keys, text, pointer, controllers, touch and gestures: everything up to the clipboard's events.
bool IsInputEvent(Uint32 type) { return type >= SDL_KEYDOWN && type < SDL_CLIPBOARDUPDATE; }

// Without a sizing frame the size is fixed, and the window manager is told so (min = max).
void FixSize(SDL_Window* window, const ClientPlacement& placement) {
  SDL_SetWindowResizable(window, SDL_FALSE);
  SDL_SetWindowMinimumSize(window, placement.width, placement.height);
  SDL_SetWindowMaximumSize(window, placement.width, placement.height);
}

Uint32 SdlFlagsFor(UINT type) {
  switch (type & kIconMask) {
    case MB_ICONERROR:
      return SDL_MESSAGEBOX_ERROR;
    case kIconWarning:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

namespace backend {

bool StartVideo() { return Video().Start(); }
bool VideoUp() { return Video().IsUp(); }
bool ShowsWindows() { return Video().ShowsWindows(); }

void ShutDownVideo() {
  Video().ShutDown();
  ForgetX11Windows();
}

std::unique_ptr<NativeWindow> CreateNativeWindow(const std::string& caption, bool resizable,
                                                 const ClientPlacement& placement) {
  const Uint32 flags = SDL_WINDOW_HIDDEN | (resizable ? Uint32{SDL_WINDOW_RESIZABLE} : 0u);
  const int x = placement.placed ? placement.x : int{SDL_WINDOWPOS_UNDEFINED};
  const int y = placement.placed ? placement.y : int{SDL_WINDOWPOS_UNDEFINED};
  SdlWindowPtr window(
      SDL_CreateWindow(caption.c_str(), x, y, placement.width, placement.height, flags));
  if (window == nullptr) {
    kernel32::SetLastErrorWithReason(ERROR_NO_DISPLAY, SDL_GetError());
    return nullptr;
  }
  if (!resizable) FixSize(window.get(), placement);
  return std::make_unique<SdlNativeWindow>(std::move(window));
}

// Takes only what is there now, and drops the input past this round's share: a flood of input
// (or of focus and other state events, see x11_event_thinning.h) is bounded here.
void PumpEvents() {
  if (!Video().IsUp()) return;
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

// A window that another client destroyed is closed as the close request would close it.
void PostWindowSystemRequests() {
  LayerState& layer = Layer();
  for (unsigned long x11_window : TakeDestroyedX11Windows()) {
    SdlNativeWindow* native = FindX11Window(x11_window);
    Window* window = layer.windows.FindByNative(native);
    if (window == nullptr) continue;
    native->MarkGoneFromServer();
    layer.posted.Post(StampedMessage(window->Handle(), WM_CLOSE, 0, 0));
  }
}

// The cursor in screen coordinates, as far as SDL knows it without asking the server.
POINT CursorPosition() {
  if (!Video().IsUp()) return POINT{0, 0};
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  int window_x = 0;
  int window_y = 0;
  if (SDL_Window* focus = SDL_GetMouseFocus()) SDL_GetWindowPosition(focus, &window_x, &window_y);
  return POINT{window_x + x, window_y + y};
}

DWORD MessageTime() { return SDL_GetTicks(); }

KeyModifiers CurrentModifiers() {
  const SDL_Keymod modifiers = SDL_GetModState();
  return {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CAPS) != 0};
}

// On X11 the box is our own, in this process (message_box_x11.h); SDL's serves the other drivers.
void ShowMessageBox(const NativeWindow* owner, const std::string& text, const std::string& caption,
                    UINT type) {
  const auto* sdl_owner = static_cast<const SdlNativeWindow*>(owner);
  if (OnX11()) {
    ShowX11MessageBox(caption, text, sdl_owner == nullptr ? 0 : sdl_owner->X11Window());
    return;
  }
  SDL_ShowSimpleMessageBox(SdlFlagsFor(type), caption.c_str(), text.c_str(),
                           sdl_owner == nullptr ? nullptr : sdl_owner->Sdl());
}

}  // namespace backend
}  // namespace quorvale::win32
