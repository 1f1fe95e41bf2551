// A new window on X, mapped by the layer before SDL shows it. SDL asks the server to map the
// window and then waits, with no bound, until the server says it did. A window manager that has
// taken over the screen but not finished starting (one started in the same instant as the
// program) drops that request, and the program would wait there for ever, before its first frame
// and deaf to SIGTERM. So the layer asks first and waits with a bound, asking again after each
// wait: a window manager that has started since handles the new request. A window still not
// mapped after the last wait is left to whoever maps it later; the program runs on meanwhile.
#pragma once

#include <array>
#include <chrono>
#include <span>

namespace quorvale::win32 {

using std::chrono::milliseconds;

enum class MapState { kUnmapped, kMapped, kGone };

// What the wait does, one call each: the layer's own goes to the X server, a test's plays it.
class MapWaiting {
 public:
  virtual void Request() = 0;      // asks for the window to be mapped
  virtual MapState Poll() = 0;     // asks where the window stands now
  virtual bool Interrupted() = 0;  // a quit signal came: the program is to end, not to wait
  virtual void Sleep(milliseconds duration) = 0;

 protected:
  ~MapWaiting() = default;
};

// How long each request is given before the next: a window manager that runs maps a window in a
// few milliseconds, one that is still starting needs longer; in all under four seconds.
inline constexpr std::array kMapWaits{milliseconds{250}, milliseconds{500}, milliseconds{1000},
                                      milliseconds{2000}};
inline constexpr milliseconds kMapPoll{10};

// Requests the map, and again after each of waits that passed with the window unmapped. True
// once it is mapped; false when the waits ran out, the window is gone or a quit signal came.
bool WaitForMap(MapWaiting& waiting, std::span<const milliseconds> waits, milliseconds poll);

// Whether SDL may show the window behind x11_window: off X11 (0) always, as SDL does not wait
// there; on X11 once the layer's own request got it mapped.
bool MapBeforeSdlShows(unsigned long x11_window);

}  // namespace quorvale::win32
