#include "platform/win32/x11/x11_connection.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>

#include "platform/win32/x11/x11_event_thinning.h"

namespace quorvale::win32 {
namespace {

// A handful is plenty: the layer makes one window, and each id is noted once.
constexpr std::size_t kNotedLimit = 16;

// Trivially destructible, so that an error noticed by the exit hook's teardown, after the statics
// made later than the hook are gone, still finds it.
struct WindowList {
  std::array<unsigned long, kNotedLimit> windows{};
  std::size_t count = 0;

  bool Has(unsigned long window) const {
    return std::find(windows.begin(), windows.begin() + count, window) != windows.begin() + count;
  }
  void NoteOnce(unsigned long window) {
    if (count < windows.size() && !Has(window)) windows[count++] = window;
  }
};

struct Noted {
  Display* display = nullptr;  // SDL's connection, once a window was made on it
  EventThinning thinning;      // what SDL may still handle of a flood this round
  WindowList destroyed;        // DestroyNotify seen, not yet taken
  WindowList failed;           // a request on it failed with BadWindow or BadDrawable
};

// Never destroyed, for the same reason as the lists: the exit hook's teardown may still reach it.
// The thinning's batch is the one part with memory of its own, and a static's storage keeps it
// reachable to the end.
Noted& Notes() {
  alignas(Noted) static std::byte storage[sizeof(Noted)];
  static Noted* const noted = std::construct_at(reinterpret_cast<Noted*>(storage));
  return *noted;
}

// Called by Xlib once the connection is unusable; returning would make Xlib exit() from inside
// the call that noticed, and the exit handlers would wait on the dead connection. So: one line,
// and out without them.
[[noreturn]] int ConnectionLost(Display* display) {
  std::fprintf(stderr,
               "the window system went away: the connection to the X server at %s was lost\n",
               DisplayString(display));
  std::fflush(stderr);
  _exit(1);
}

// A request on a window the server no longer has is what another client's XDestroyWindow leaves
// us with; nothing else that fails is a reason to stop either.
int RequestFailed(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    Notes().failed.NoteOnce(error->resourceid);
  }
  return 0;
}

// Sees every X event SDL reads, as a system event, before SDL handles it.
int WatchXEvents(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x_event = message->msg.x11.event;
  Noted& noted = Notes();
  if (x_event.type == DestroyNotify) noted.destroyed.NoteOnce(x_event.xdestroywindow.window);
  noted.thinning.Saw(noted.display, x_event);
  return 0;  // the program has no use for them in the queue
}

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && SDL_strcmp(driver, "x11") == 0;
}

}  // namespace

void GuardX11Connection() {
  XSetIOErrorHandler(ConnectionLost);
  XSetErrorHandler(RequestFailed);
}

void WatchX11Windows() {
  if (!OnX11()) return;
  SDL_SetEventFilter(WatchXEvents, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

unsigned long X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  Notes().display = info.info.x11.display;
  return info.info.x11.window;
}

void ThinX11Events(std::size_t input_budget, std::size_t state_budget) {
  Noted& noted = Notes();
  noted.thinning.StartRound(noted.display, {.input = input_budget, .state = state_budget});
}

_XDisplay* X11Display() { return Notes().display; }

std::vector<unsigned long> TakeDestroyedX11Windows() {
  WindowList& destroyed = Notes().destroyed;
  std::vector<unsigned long> taken(destroyed.windows.begin(),
                                   destroyed.windows.begin() + destroyed.count);
  destroyed.count = 0;
  return taken;
}

bool X11WindowFailed(unsigned long window) { return window != 0 && Notes().failed.Has(window); }

void ReleaseGoneX11Window(unsigned long window) {
  Display* display = Notes().display;
  if (display == nullptr || window == 0) return;
  XEvent unmapped{};
  unmapped.xunmap.type = UnmapNotify;
  unmapped.xunmap.display = display;
  unmapped.xunmap.event = window;
  unmapped.xunmap.window = window;
  XPutBackEvent(display, &unmapped);
}

void ForgetX11Windows() { Notes() = Noted{}; }

}  // namespace quorvale::win32
