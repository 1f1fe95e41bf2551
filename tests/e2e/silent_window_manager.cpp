/*
 * Takes the redirect of the root window's children, so that other clients' map requests arrive
 * here as events instead of taking effect. The constructor finds out whether the server granted
 * it; after that, both the waiting and the counting go through TakeEvents, which keeps one running
 * total.
 */
#include "tests/e2e/silent_window_manager.h"

#include <X11/Xlib.h>

#include <thread>

namespace quorvale::e2e {
namespace {

// Only one client can take the screen's redirect; the server refuses a second with BadAccess.
bool refused = false;
int NoteRefusal(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) refused = true;
  return 0;
}

}  // namespace

SilentWindowManager::SilentWindowManager(const std::string& display_name)
    : display_(XOpenDisplay(display_name.c_str())) {
  if (display_ == nullptr) return;
  // Errors of earlier requests are delivered to the previous handler before the flag is cleared.
  XSync(display_, False);
  refused = false;
  XErrorHandler previous = XSetErrorHandler(NoteRefusal);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureRedirectMask);
  // XSelectInput only queues its request; this round trip brings a refusal in while NoteRefusal is
  // still installed.
  XSync(display_, False);
  XSetErrorHandler(previous);
  running_ = !refused;
}

SilentWindowManager::~SilentWindowManager() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned long SilentWindowManager::TakeEvents() {
  unsigned long requested = 0;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type != MapRequest) continue;
    ++map_requests_;
    // Two requests read in one pass add 2 to the count, but only the later window is returned.
    requested = event.xmaprequest.window;
  }
  return requested;
}

unsigned long SilentWindowManager::WaitForMapRequest(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  unsigned long requested = 0;
  while (running_ && requested == 0 && std::chrono::steady_clock::now() < deadline) {
    requested = TakeEvents();
    if (requested == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return requested;
}

int SilentWindowManager::MapRequests() {
  if (running_) TakeEvents();
  return map_requests_;
}

void SilentWindowManager::Map(unsigned long window) {
  XMapWindow(display_, window);
  XSync(display_, False);
}

}  // namespace quorvale::e2e
