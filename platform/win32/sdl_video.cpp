#include "platform/win32/sdl_video.h"

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/common/display_info.h"
#include "platform/win32/last_error.h"
#include "platform/win32/video_driver_policy.h"

namespace quorvale::win32 {
namespace {

void SetHints() {
  // The window surface path is the cheapest way to put a CPU-made frame on the screen.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A windowed program leaves the compositor alone, and the screensaver too.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Closing a window is a WM_CLOSE for it alone; SDL_QUIT is left to signals.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
}

bool DriverRequestedByName() {
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return requested != nullptr && requested[0] != '\0';
}

// Without a window system to reach, SDL would probe for one anyway, and the probes print their own
// complaints before ours; a user who asked for a driver by name gets it probed regardless.
bool WindowSystemNamed() {
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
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

SdlVideo::~SdlVideo() { ShutDown(); }

bool SdlVideo::Start() {
  if (up_) return true;
  SetHints();
  if (!DriverRequestedByName() && !WindowSystemNamed()) {
    SetLastErrorWithReason(ERROR_NO_DISPLAY, kNoDisplayReason);
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string reason = SDL_GetError();
    StopVideo();
    SetLastErrorWithReason(ERROR_NO_DISPLAY, reason);
    return false;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current != nullptr ? current : "";
  if (!DriverCountsAsDisplay(driver, DriverRequestedByName())) {
    StopVideo();
    SetLastErrorWithReason(ERROR_NO_DISPLAY, kNoDisplayReason);
    return false;
  }
  up_ = true;
  visible_driver_ = DriverCountsAsDisplay(driver, false);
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
