// A window manager that takes over the screen and never maps a window: what a window manager
// that is still starting looks like to a program, for as long as a test likes.
#pragma once

#include <chrono>
#include <string>

struct _XDisplay;

namespace quorvale::e2e {

class SilentWindowManager {
 public:
  explicit SilentWindowManager(const std::string& display_name);
  ~SilentWindowManager();
  SilentWindowManager(const SilentWindowManager&) = delete;
  SilentWindowManager& operator=(const SilentWindowManager&) = delete;

  // It holds the screen: the map requests of every other client come to it.
  bool Running() const { return running_; }
  // Waits for a client's request to map a window; the window, or 0 if none came in time.
  unsigned long WaitForMapRequest(std::chrono::milliseconds timeout);
  // The requests that came so far, the ones WaitForMapRequest saw included.
  int MapRequests();
  // What it does at last, as a window manager would.
  void Map(unsigned long window);

 private:
  // Reads what came; the window of the last map request, or 0.
  unsigned long TakeEvents();

  _XDisplay* display_ = nullptr;
  bool running_ = false;
  int map_requests_ = 0;
};

}  // namespace quorvale::e2e
