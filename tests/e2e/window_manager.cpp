#include "tests/e2e/window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace quorvale::e2e {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(15);

// A window manager that runs says so on the root window (_NET_SUPPORTING_WM_CHECK).
bool ManagesTheScreen(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &after, &data);
  if (data != nullptr) XFree(data);
  return status == Success && type == XA_WINDOW && items == 1;
}

// Whether the window manager maps a window asked to be mapped now, within a short while. It
// announces itself before it has finished starting, and a window mapped in between is never
// mapped: a program that waits for its MapNotify, as SDL's ShowWindow does, then waits for ever.
bool MapsANewWindow(Display* display) {
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
  XMapWindow(display, window);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  bool mapped = false;
  while (!mapped && std::chrono::steady_clock::now() < deadline) {
    XWindowAttributes attributes;
    mapped = XGetWindowAttributes(display, window, &attributes) != 0 &&
             attributes.map_state == IsViewable;
    if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XDestroyWindow(display, window);
  XSync(display, False);
  return mapped;
}

}  // namespace

ChildLaunch OpenboxLaunch(const std::string& display_name) {
  ChildLaunch launch;
  launch.program = "/usr/bin/openbox";
  launch.arguments = {"--sm-disable"};
  launch.set = {{"DISPLAY", display_name}};
  launch.unset = {"WAYLAND_DISPLAY"};
  return launch;
}

WindowManager::WindowManager(const std::string& display_name) {
  openbox_ = std::make_unique<ChildProcess>(OpenboxLaunch(display_name));
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr || !openbox_->Started()) return;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!running_ && openbox_->Running() && std::chrono::steady_clock::now() < deadline) {
    running_ = ManagesTheScreen(display);
    if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  bool maps = false;
  while (running_ && !maps && openbox_->Running() && std::chrono::steady_clock::now() < deadline) {
    maps = MapsANewWindow(display);
  }
  running_ = running_ && maps;
  XCloseDisplay(display);
}

WindowManager::~WindowManager() {
  if (openbox_) openbox_->Terminate();
}

}  // namespace quorvale::e2e
