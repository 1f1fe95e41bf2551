#include "platform/win32/x11_connection.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace quorvale::win32 {
namespace {

// A handful is plenty: the layer makes one window, and each id is noted once.
constexpr std::size_t kNotedLimit = 16;
// The most events one thinning pass looks at: a few rounds' worth of a flood.
constexpr int kThinningLimit = 65536;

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
  Display* display = nullptr;    // SDL's connection, once a window was made on it
  std::size_t input_budget = 0;  // input events SDL may still handle this round
  WindowList destroyed;          // DestroyNotify seen, not yet taken
  WindowList failed;             // a request on it failed with BadWindow or BadDrawable
};

Noted& Notes() {
  static Noted noted;
  return noted;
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

bool IsInput(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      return true;
    default:
      return false;
  }
}

// Takes the first count events out of Xlib's queue and puts back, in order, every one but the
// input past keep_input. Events of the generic kind carry data Xlib keeps apart; the pass stops
// before one and leaves the rest as they are.
void DropQueuedInput(Display* display, int count, std::size_t keep_input) {
  // Kept from call to call: under a flood this runs for many events a round, and must not
  // allocate each time.
  static std::vector<XEvent> kept;
  kept.clear();
  kept.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    XEvent event;
    XPeekEvent(display, &event);
    if (event.type == GenericEvent) break;
    XNextEvent(display, &event);
    if (IsInput(event) && keep_input == 0) continue;
    if (IsInput(event)) --keep_input;
    kept.push_back(event);
  }
  for (auto event = kept.rbegin(); event != kept.rend(); ++event) XPutBackEvent(display, &*event);
}

// Called for every X event SDL takes, before SDL handles it. Once this round's input budget is
// spent, the input still queued goes: SDL reads on for as long as the server sends, so a flood
// must be thinned while it reads, or it would never return.
void SpendInputBudget(const XEvent& event) {
  Noted& noted = Notes();
  if (!IsInput(event) || noted.display == nullptr) return;
  if (noted.input_budget > 0) {
    --noted.input_budget;
    return;
  }
  DropQueuedInput(noted.display,
                  std::min(XEventsQueued(noted.display, QueuedAlready), kThinningLimit), 0);
}

// Sees every X event SDL reads, as a system event, before SDL handles it.
int WatchXEvents(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x_event = message->msg.x11.event;
  if (x_event.type == DestroyNotify) Notes().destroyed.NoteOnce(x_event.xdestroywindow.window);
  SpendInputBudget(x_event);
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

void ThinX11Input(std::size_t input_budget) {
  Noted& noted = Notes();
  noted.input_budget = input_budget;
  if (noted.display == nullptr) return;
  const int queued = std::min(XEventsQueued(noted.display, QueuedAfterReading), kThinningLimit);
  DropQueuedInput(noted.display, queued, input_budget);
}

std::vector<unsigned long> TakeDestroyedX11Windows() {
  WindowList& destroyed = Notes().destroyed;
  std::vector<unsigned long> taken(destroyed.windows.begin(),
                                   destroyed.windows.begin() + destroyed.count);
  destroyed.count = 0;
  return taken;
}

bool X11WindowFailed(unsigned long window) { return window != 0 && Notes().failed.Has(window); }

void ForgetX11Windows() { Notes() = Noted{}; }

}  // namespace quorvale::win32
