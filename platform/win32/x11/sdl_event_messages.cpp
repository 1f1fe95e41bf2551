/*
 * Translates one SDL event at a time into window messages. QueueMessagesFor picks a helper by
 * event type; the helper finds the layer's window, works out the message and its two parameters,
 * and hands them to Queue, which stamps and posts them under kInputQueueLimit. An expose is the
 * exception: it only marks the window for painting. Events for no window of the layer are dropped
 * by the helpers. Modifier keys for pointer messages are read from SDL's current state, so they
 * are those at translation time.
 */
#include "platform/win32/x11/sdl_event_messages.h"

#include <windows.h>

#include "platform/win32/layer_state.h"
#include "platform/win32/x11/sdl_keys.h"
#include "platform/win32/x11/sdl_window.h"

namespace quorvale::win32 {
namespace {

constexpr WPARAM kMkLButton = 0x0001;
constexpr WPARAM kMkRButton = 0x0002;
constexpr WPARAM kMkShift = 0x0004;
constexpr WPARAM kMkControl = 0x0008;
constexpr WPARAM kMkMButton = 0x0010;

// Bits 29 to 31 of a key message's lParam, above the repeat count that QueueKey puts in the low
// bits.
constexpr LPARAM kKeyAltContext = LPARAM{1} << 29;
constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;
constexpr LPARAM kKeyReleased = LPARAM{1} << 31;

// Goes from SDL's id to the native window and from there to the layer's window. FindSdlWindow
// gives null when no window has the id, so callers test the result before they use it.
Window* WindowOf(Uint32 window_id) {
  return Layer().windows.FindByNative(FindSdlWindow(window_id));
}

void Queue(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
  Layer().input.PostInput(StampedMessage(window->Handle(), message, wParam, lParam),
                          kInputQueueLimit);
}

// The keyboard's window: the one the event names, else the one with the focus.
Window* KeyboardWindow(Uint32 window_id) {
  if (Window* window = WindowOf(window_id)) return window;
  // Reached when the event's id belongs to no window of the layer. The focus can be missing or be
  // a foreign window too, so the result may still be null.
  SDL_Window* focus = SDL_GetKeyboardFocus();
  return focus == nullptr ? nullptr : WindowOf(SDL_GetWindowID(focus));
}

// MAKELPARAM(x, y): two 16-bit words, so negative coordinates keep their low bits.
LPARAM PointParameter(Sint32 x, Sint32 y) {
  // The mask keeps the sign bits of a negative x out of y's half: x = -1 and y = 2 give 0xFFFF and
  // 0x0002, together 0x0002FFFF.
  const auto low = static_cast<DWORD>(x) & 0xFFFFu;
  const auto high = static_cast<DWORD>(y) & 0xFFFFu;
  return static_cast<LPARAM>((high << 16) | low);
}

WPARAM ButtonFlags(Uint32 buttons) {
  WPARAM flags = 0;
  if ((buttons & SDL_BUTTON_LMASK) != 0) flags |= kMkLButton;
  if ((buttons & SDL_BUTTON_RMASK) != 0) flags |= kMkRButton;
  if ((buttons & SDL_BUTTON_MMASK) != 0) flags |= kMkMButton;
  const SDL_Keymod modifiers = SDL_GetModState();
  if ((modifiers & KMOD_SHIFT) != 0) flags |= kMkShift;
  if ((modifiers & KMOD_CTRL) != 0) flags |= kMkControl;
  return flags;
}

void QueueWindowEvent(const SDL_WindowEvent& event) {
  Window* window = WindowOf(event.windowID);
  if (window == nullptr) return;
  // The window is only asked to close here; nothing is destroyed until the message is handled.
  if (event.event == SDL_WINDOWEVENT_CLOSE) Queue(window, WM_CLOSE, 0, 0);
  // The server dropped what it showed: a WM_PAINT puts the surface back.
  if (event.event == SDL_WINDOWEVENT_EXPOSED) window->paint_pending = true;
}

void QueueKey(const SDL_KeyboardEvent& event) {
  Window* window = KeyboardWindow(event.windowID);
  const UINT virtual_key = VirtualKeyFor(event.keysym.sym);
  if (window == nullptr || virtual_key == 0) return;
  const bool pressed = event.type == SDL_KEYDOWN;
  const bool system = IsSystemKey(virtual_key, event.keysym.mod);
  const UINT message =
      pressed ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // A repeat count of one; SDL's scancodes are not the platform's, so that field stays 0.
  LPARAM lParam = 1;
  if ((event.keysym.mod & KMOD_ALT) != 0) lParam |= kKeyAltContext;
  // Tells auto-repeat from a first press. The A key gives 0x00000001 when pressed, 0x40000001 on
  // each repeat and 0xC0000001 when released; with Alt held, bit 29 is added to each.
  if (!pressed || event.repeat != 0) lParam |= kKeyWasDown;
  if (!pressed) lParam |= kKeyReleased;
  Queue(window, message, virtual_key, lParam);
}

UINT ButtonMessage(Uint8 button, bool pressed) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case SDL_BUTTON_RIGHT:
      return pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case SDL_BUTTON_MIDDLE:
      return pressed ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
      // WM_NULL stands for no message: QueueButton drops the event, so the extra side buttons
      // reach no window.
      return WM_NULL;
  }
}

void QueueButton(const SDL_MouseButtonEvent& event) {
  Window* window = WindowOf(event.windowID);
  const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
  const UINT message = ButtonMessage(event.button, pressed);
  if (window == nullptr || message == WM_NULL) return;
  // The flags tell the buttons held after this event, this one included when it went down.
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr) & ~SDL_BUTTON(event.button);
  // SDL's state is that of the last pump and may be ahead of this event. A quick left press and
  // release can both be waiting, with the button already up, so its bit is taken from the event:
  // the press still carries 0x0001 and the release does not.
  if (pressed) buttons |= SDL_BUTTON(event.button);
  Queue(window, message, ButtonFlags(buttons), PointParameter(event.x, event.y));
}

void QueueMotion(const SDL_MouseMotionEvent& event) {
  Window* window = WindowOf(event.windowID);
  if (window == nullptr) return;
  // A motion event brings its own button mask, so unlike QueueButton this needs no correction;
  // Shift and Control still come from the current state.
  Queue(window, WM_MOUSEMOVE, ButtonFlags(event.state), PointParameter(event.x, event.y));
}

// SDL_QUIT comes from a signal (SIGINT, SIGTERM): every window is asked to close.
void QueueQuit() {
  for (Window* window : Layer().windows.All()) Queue(window, WM_CLOSE, 0, 0);
}

}  // namespace

void QueueMessagesFor(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return QueueWindowEvent(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return QueueKey(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return QueueButton(event.button);
    case SDL_MOUSEMOTION:
      return QueueMotion(event.motion);
    case SDL_QUIT:
      return QueueQuit();
    default:
      // Wheel, text, touch and controller events end here and give no message.
      return;
  }
}

}  // namespace quorvale::win32
