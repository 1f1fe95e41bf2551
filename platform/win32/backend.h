// What a window system gives the layer. The layer's core (classes, windows, the message queue,
// dispatch, quit) is the same everywhere; each window system is one folder beside it that
// implements this header: x11/ (SDL2, and Xlib where SDL runs on X11) and web/ (a canvas in a
// page). The build links exactly one of them.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/common/presentation.h"
#include "platform/seams/presentation_seam.h"

namespace quorvale::win32 {

// Where a new window's client area goes, in screen pixels; unplaced lets the system choose.
struct ClientPlacement {
  bool placed = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ClientSize {
  int width = 0;
  int height = 0;
};

// The window system's side of one window: where its frames go, and what it shows.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  // The device's frames for this window land here.
  virtual platform::PresentationTarget& PresentTarget() = 0;
  virtual bool IsVisible() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual ClientSize Size() const = 0;
  // Puts the last frame shown on the screen again; before any frame, black if black_first.
  virtual void Repaint(bool black_first) = 0;
  // False where the display cannot show a true-colour picture at all.
  virtual bool CanShowPictures() const = 0;
  // What the window shows now, for the tests.
  virtual std::optional<seams::WindowFrame> ReadFrame() const = 0;
};

struct KeyModifiers {
  bool shift = false;
  bool caps_lock = false;
};

namespace backend {

// Starts the window system on the first window; false with the last error set
// (ERROR_NO_DISPLAY and the reason) where there is none to be had.
bool StartVideo();
bool VideoUp();
// Up on something a person can see and click (not a driver asked for by name for tests).
bool ShowsWindows();
// Called once the layer's windows are gone; safe when nothing was started.
void ShutDownVideo();

// A hidden window whose client area is caption's and placement's (caption in UTF-8); null with
// the last error set when the system cannot make one.
std::unique_ptr<NativeWindow> CreateNativeWindow(const std::string& caption, bool resizable,
                                                 const ClientPlacement& placement);

// Turns what the system gathered into messages in the layer's input queue: at most one round's
// share, so that a flood cannot keep the queue from emptying.
void PumpEvents();
// Posts WM_CLOSE for windows the system took away on its own (another client destroyed them).
void PostWindowSystemRequests();

// The cursor in screen coordinates and the time, for the messages the queue hands out.
POINT CursorPosition();
DWORD MessageTime();
KeyModifiers CurrentModifiers();

// Shows a message box where ShowsWindows() says a person can answer it; the layer has already
// written its line on stderr.
void ShowMessageBox(const NativeWindow* owner, const std::string& text, const std::string& caption,
                    UINT type);

}  // namespace backend
}  // namespace quorvale::win32
