#include "platform/win32/x11/x11_window_map.h"

#include <X11/Xlib.h>

#include <thread>

#include "platform/win32/quit_signals.h"
#include "platform/win32/x11/x11_connection.h"

namespace quorvale::win32 {
namespace {

// Asks by round trips, which leave every event in the queue: SDL still needs the MapNotify and
// the Expose that follow the map.
class ServerMapWaiting final : public MapWaiting {
 public:
  ServerMapWaiting(Display* display, ::Window window) : display_(display), window_(window) {}

  // Raised too, as SDL's own show does.
  void Request() override {
    XMapRaised(display_, window_);
    XFlush(display_);
  }
  // Mapped by the window's own state, whether or not its frame is mapped yet: SDL's show neither
  // asks again nor waits for a window that is mapped.
  MapState Poll() override {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window_, &attributes) == 0) return MapState::kGone;
    return attributes.map_state == IsUnmapped ? MapState::kUnmapped : MapState::kMapped;
  }
  bool Interrupted() override { return QuitSignalCame(); }
  void Sleep(milliseconds duration) override { std::this_thread::sleep_for(duration); }

 private:
  Display* display_;
  ::Window window_;
};

// Polls until the window is mapped or wait has passed; the state it found last.
MapState PollFor(MapWaiting& waiting, milliseconds wait, milliseconds poll) {
  MapState state = waiting.Poll();
  for (milliseconds waited{0};
       state == MapState::kUnmapped && waited < wait && !waiting.Interrupted(); waited += poll) {
    waiting.Sleep(poll);
    state = waiting.Poll();
  }
  return state;
}

}  // namespace

bool WaitForMap(MapWaiting& waiting, std::span<const milliseconds> waits, milliseconds poll) {
  for (const milliseconds wait : waits) {
    waiting.Request();
    const MapState state = PollFor(waiting, wait, poll);
    if (state != MapState::kUnmapped) return state == MapState::kMapped;
    if (waiting.Interrupted()) return false;
  }
  return false;
}

bool MapBeforeSdlShows(unsigned long x11_window) {
  Display* display = X11Display();
  if (x11_window == 0 || display == nullptr) return true;
  ServerMapWaiting waiting(display, x11_window);
  return WaitForMap(waiting, kMapWaits, kMapPoll);
}

}  // namespace quorvale::win32
