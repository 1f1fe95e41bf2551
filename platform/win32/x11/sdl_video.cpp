#include "platform/win32/x11/sdl_video.h"

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/common/display_info.h"
#include "platform/kernel32/last_error.h"
#include "platform/win32/quit_signals.h"
#include "platform/win32/x11/video_driver_policy.h"
#include "platform/win32/x11/x11_connection.h"

namespace quorvale::win32 {

using kernel32::SetLastErrorWithReason;

namespace {

void SetHints() {
  // The window surface path is the cheapest way to put a CPU-made frame on the screen.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A windowed program leaves the compositor alone, and the screensaver too.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Closing a window is a WM_CLOSE for it alone.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The layer answers SIGTERM and SIGINT itself, in every state (see quit_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool DriverRequestedByName() {
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return requested != nullptr && requested[0] != '\0';
}

bool Named(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// Without a window system to reach, SDL would probe for one anyway, and the probes print their own
// complaints before ours; a user who asked for a driver by name gets it probed regardless.
bool WindowSystemNamed() { return Named("DISPLAY") || Named("WAYLAND_DISPLAY"); }

// With only an X display named, the other drivers are not probed: the Wayland client library
// complains on stderr (about XDG_RUNTIME_DIR, say) before SDL goes on to X11.
bool OnlyX11Named() { return Named("DISPLAY") && !Named("WAYLAND_DISPLAY"); }

// Asked for by name without its runtime directory, the Wayland client library fails with a line
// of its own; ours says the same once.
bool WaylandCannotWork() {
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return requested != nullptr && SDL_strcasecmp(requested, "wayland") == 0 &&
         !Named("XDG_RUNTIME_DIR");
}

std::string InitFailureReason(bool x11_alone) {
  if (!x11_alone) return SDL_GetError();
  return std::string("no X server at ") + SDL_getenv("DISPLAY");
}

// Starts SDL's video, on x11 alone when that is the only window system named.
bool InitVideo(bool x11_alone) {
  if (x11_alone) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (x11_alone) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return started;
}

void PublishDesktopSize() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) platform::SetDesktopSize({mode.w, mode.h});
}

// Stops SDL as a whole once nothing else of it runs, so its hints and tables are freed too.
void StopVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

bool SdlVideo::Start() {
  if (up_) return true;
  SetHints();
  const bool requested = DriverRequestedByName();
  if (!requested && !WindowSystemNamed()) {
    SetLastErrorWithReason(ERROR_NO_DISPLAY, kNoDisplayReason);
    return false;
  }
  if (WaylandCannotWork()) {
    SetLastErrorWithReason(ERROR_NO_DISPLAY, kNoWaylandRuntimeReason);
    return false;
  }
  CatchQuitSignals();
  GuardX11Connection();
  const bool x11_alone = !requested && OnlyX11Named();
  if (!InitVideo(x11_alone)) {
    const std::string reason = InitFailureReason(x11_alone);
    StopVideo();
    SetLastErrorWithReason(ERROR_NO_DISPLAY, reason);
    return false;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current != nullptr ? current : "";
  if (!DriverCountsAsDisplay(driver, requested)) {
    StopVideo();
    SetLastErrorWithReason(ERROR_NO_DISPLAY, kNoDisplayReason);
    return false;
  }
  up_ = true;
  visible_driver_ = DriverCountsAsDisplay(driver, false);
  WatchX11Windows();
  PublishDesktopSize();
  return true;
}

void SdlVideo::ShutDown() {
  if (!up_) return;
  StopVideo();
  up_ = false;
  visible_driver_ = false;
}

}  // namespace quorvale::win32
