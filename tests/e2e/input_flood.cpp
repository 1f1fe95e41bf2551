#include "tests/e2e/input_flood.h"

#include <X11/Xlib.h>

#include <chrono>

namespace quorvale::e2e {
namespace {

constexpr auto kTick = std::chrono::milliseconds(10);
constexpr int kKeycode = 38;  // a letter key on every common layout

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Xlib is used from the flood's thread and from the test's own; it must know before any call.
const bool kThreadsReady = XInitThreads() != 0;

// The fields that pointer and key events share.
template <class PointerOrKeyEvent>
void Fill(PointerOrKeyEvent& event, int type, Display* display, Window window, int x, int y) {
  event.type = type;
  event.send_event = True;
  event.display = display;
  event.window = window;
  event.root = DefaultRootWindow(display);
  event.subwindow = None;
  event.time = CurrentTime;
  event.x = event.x_root = x;
  event.y = event.y_root = y;
  event.state = 0;
  event.same_screen = True;
}

// The n-th event of a cycle of motion, key press and release, button press and release.
XEvent FloodEvent(Display* display, Window window, long n) {
  XEvent event{};
  const int x = static_cast<int>(n % 512);
  const int y = static_cast<int>((n / 512) % 512);
  switch (n % 6) {
    case 0:
    case 1:
      Fill(event.xmotion, MotionNotify, display, window, x, y);
      event.xmotion.is_hint = NotifyNormal;
      break;
    case 2:
    case 3:
      Fill(event.xkey, n % 6 == 2 ? KeyPress : KeyRelease, display, window, x, y);
      event.xkey.keycode = kKeycode;
      break;
    default:
      Fill(event.xbutton, n % 6 == 4 ? ButtonPress : ButtonRelease, display, window, x, y);
      event.xbutton.button = Button1;
      break;
  }
  return event;
}

// The n-th event of a flood of a state, each telling the opposite of the one before.
XEvent StateEvent(FloodKind kind, Display* display, Window window, long n) {
  XEvent event{};
  event.xany.send_event = True;
  event.xany.display = display;
  event.xany.window = window;
  const bool odd = n % 2 != 0;
  switch (kind) {
    case FloodKind::kFocus:
      event.type = odd ? FocusOut : FocusIn;
      event.xfocus.mode = NotifyNormal;
      event.xfocus.detail = NotifyNonlinear;
      break;
    case FloodKind::kCrossing:
      event.type = odd ? LeaveNotify : EnterNotify;
      event.xcrossing.root = DefaultRootWindow(display);
      event.xcrossing.x = event.xcrossing.x_root = static_cast<int>(n % 512);
      event.xcrossing.y = event.xcrossing.y_root = 100;
      event.xcrossing.mode = NotifyNormal;
      event.xcrossing.detail = NotifyNonlinear;
      event.xcrossing.same_screen = True;
      break;
    case FloodKind::kKeymap:
      event.type = KeymapNotify;
      event.xkeymap.key_vector[kKeycode / 8] = static_cast<char>(odd ? 1 << (kKeycode % 8) : 0);
      break;
    case FloodKind::kMapping:
      event.type = MappingNotify;
      event.xmapping.request = MappingKeyboard;
      event.xmapping.first_keycode = kKeycode;
      event.xmapping.count = 1;
      break;
    default:
      event.type = VisibilityNotify;
      event.xvisibility.state = odd ? VisibilityPartiallyObscured : VisibilityUnobscured;
      break;
  }
  return event;
}

}  // namespace

InputFlood::InputFlood(const std::string& display_name, unsigned long window, int events_per_second,
                       FloodKind kind)
    : display_name_(display_name) {
  // Checked here, so that the test can tell a flood that never started from one that did nothing.
  static_cast<void>(kThreadsReady);
  Display* probe = XOpenDisplay(display_name_.c_str());
  connected_ = probe != nullptr;
  if (probe != nullptr) XCloseDisplay(probe);
  if (connected_)
    thread_ = std::thread(
        [this, window, events_per_second, kind] { Run(window, events_per_second, kind); });
}

InputFlood::~InputFlood() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

// Sends a share of the rate every tick, on an absolute schedule, until told to stop.
void InputFlood::Run(unsigned long window, int events_per_second, FloodKind kind) {
  Display* display = XOpenDisplay(display_name_.c_str());
  if (display == nullptr) return;
  XSetErrorHandler(IgnoreXErrors);
  const long per_tick = events_per_second / (1000 / kTick.count());
  auto next = std::chrono::steady_clock::now();
  long n = 0;
  while (!stop_) {
    for (long i = 0; i < per_tick; ++i, ++n) {
      XEvent event = kind == FloodKind::kInput ? FloodEvent(display, window, n)
                                               : StateEvent(kind, display, window, n);
      XSendEvent(display, window, False, NoEventMask, &event);
    }
    XFlush(display);
    sent_ += per_tick;
    next += kTick;
    std::this_thread::sleep_until(next);
  }
  XCloseDisplay(display);
}

}  // namespace quorvale::e2e
