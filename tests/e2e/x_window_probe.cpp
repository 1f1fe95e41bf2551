/*
 * Finds another program's window over an X connection of its own, then reads it and acts on it. A
 * Wait method polls the window tree until a viewable window matches and keeps its id in window_.
 * Captures, property reads and requests then use that id, so a Wait has to succeed first. Reads
 * report a failure as an empty optional, while the requests report nothing: their effect has to be
 * observed through the probe.
 */
#include "tests/e2e/x_window_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <thread>

namespace quorvale::e2e {
namespace {

// A window that went away between two requests is no reason to abort the test process.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Memory that Xlib hands out has to go back through XFree. unique_ptr doesn't call the deleter for
// null.
struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};
template <class T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

struct Property {
  XPtr<unsigned char> data;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
};

// Reads at most 65536 units of 32 bits, that is 256 KiB, of any type; callers check type and
// format themselves.
std::optional<Property> ReadProperty(Display* display, Window window, const char* name) {
  Property property;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display, name, False);
  const int status =
      XGetWindowProperty(display, window, atom, 0, 1 << 16, False, AnyPropertyType, &property.type,
                         &property.format, &property.items, &after, &data);
  // Owned before the checks, so the early return frees it too.
  property.data.reset(data);
  // A property that doesn't exist still gives Success, with type None, so both are tested.
  if (status != Success || property.type == None) return std::nullopt;
  return property;
}

// The channel of a pixel under a colour mask, as 8 bits: a narrower one widened, a wider one
// read by its high 8 bits (10 bits a channel hold each 8-bit value at its top).
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // A zero mask would keep the loop below from ever finding a set bit.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long maximum = mask >> shift;
  int bits = 0;
  while ((maximum >> bits) != 0) ++bits;
  // For a 10-bit channel, 512 >> 2 gives 128.
  if (bits > 8) return static_cast<std::uint32_t>(value >> (bits - 8));
  // Scaling by the maximum maps full to full: in 5 bits, 31 becomes 255 and 16 becomes 131. An
  // 8-bit value stays as it is.
  return static_cast<std::uint32_t>(value * 255 / maximum);
}

// A window manager puts each top-level window in a frame of its own: the window is a few levels
// down from the root.
constexpr int kFrameDepth = 3;

Pixels ToPicture(XImage& image) {
  Pixels picture = testing::Filled(image.width, image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned long pixel = XGetPixel(&image, x, y);
      // Packed as 0x00RRGGBB whatever the screen's depth: 0xFFFF under the masks 0xF800, 0x07E0
      // and 0x001F becomes 0xFFFFFF.
      picture.At(x, y) = Channel(pixel, image.red_mask) << 16 |
                         Channel(pixel, image.green_mask) << 8 | Channel(pixel, image.blue_mask);
    }
  }
  return picture;
}

}  // namespace

XWindowProbe::XWindowProbe(const std::string& display_name)
    : display_(XOpenDisplay(display_name.c_str())) {
  // The handler holds for every X connection in the process and stays installed after this probe
  // is gone.
  XSetErrorHandler(IgnoreXErrors);
}

XWindowProbe::~XWindowProbe() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::optional<pid_t> XWindowProbe::PidOf(XWindowId window) const {
  const auto property = ReadProperty(display_, window, "_NET_WM_PID");
  if (!property || property->format != 32 || property->items != 1) return std::nullopt;
  // Xlib returns 32-bit items as an array of long, even where long has 64 bits.
  return static_cast<pid_t>(*reinterpret_cast<const long*>(property->data.get()));
}

// IsViewable also needs every ancestor to be mapped, so a window inside an unmapped frame doesn't
// count.
bool XWindowProbe::IsMapped(XWindowId window) const {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

XWindowProbe::XWindowId XWindowProbe::FindMappedWindow(
    const std::function<bool(XWindowId)>& matches) const {
  return FindMappedBelow(DefaultRootWindow(display_), matches, kFrameDepth);
}

// Depth-first search that tests a window before its children. From the root with depth 3 it
// reaches children, grandchildren and great-grandchildren; 0 means no match.
XWindowProbe::XWindowId XWindowProbe::FindMappedBelow(XWindowId parent_window,
                                                      const std::function<bool(XWindowId)>& matches,
                                                      int depth) const {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, parent_window, &root, &parent, &children, &count) == 0) return 0;
  const XPtr<Window> owned(children);
  for (unsigned int i = 0; i < count; ++i) {
    // Nothing below an unmapped window can be viewable, so its whole subtree is skipped.
    if (!IsMapped(children[i])) continue;
    if (matches(children[i])) return children[i];
    if (depth > 1) {
      if (const XWindowId found = FindMappedBelow(children[i], matches, depth - 1)) return found;
    }
  }
  return 0;
}

bool XWindowProbe::WaitForMappedWindow(const std::function<bool(XWindowId)>& matches,
                                       int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // The deadline is tested before each look, so a timeout of 0 returns false without searching.
  while (Connected() && std::chrono::steady_clock::now() < deadline) {
    window_ = FindMappedWindow(matches);
    if (window_ != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool XWindowProbe::WaitForWindowOf(pid_t pid, int timeout_ms) {
  // A window without a readable PID gives an empty optional, which never equals pid.
  return WaitForMappedWindow([&](XWindowId window) { return PidOf(window) == pid; }, timeout_ms);
}

bool XWindowProbe::HasName(XWindowId window, const std::string& name) const {
  XTextProperty text;
  if (XGetWMName(display_, window, &text) == 0) return false;
  const XPtr<unsigned char> value(text.value);
  return text.format == 8 &&
         std::string(reinterpret_cast<const char*>(text.value), text.nitems) == name;
}

bool XWindowProbe::WaitForWindowNamed(const std::string& name, int timeout_ms) {
  return WaitForMappedWindow([&](XWindowId window) { return HasName(window, name); }, timeout_ms);
}

std::optional<std::string> XWindowProbe::NetWmName() const {
  const auto property = ReadProperty(display_, window_, "_NET_WM_NAME");
  if (!property || property->format != 8 ||
      property->type != XInternAtom(display_, "UTF8_STRING", False)) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(property->data.get()), property->items);
}

// Unlike NetWmName(), this accepts any property type with 8-bit items and returns the bytes
// undecoded.
std::optional<std::string> XWindowProbe::WmName() const {
  XTextProperty text;
  if (XGetWMName(display_, window_, &text) == 0) return std::nullopt;
  const XPtr<unsigned char> owned(text.value);
  if (text.format != 8) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text.value), text.nitems);
}

std::optional<std::pair<int, int>> XWindowProbe::Size() const {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, window_, &attributes) == 0) return std::nullopt;
  return std::make_pair(attributes.width, attributes.height);
}

std::optional<SizeHints> XWindowProbe::NormalHints() const {
  XSizeHints hints;
  long supplied = 0;
  if (XGetWMNormalHints(display_, window_, &hints, &supplied) == 0) return std::nullopt;
  // A minimum or maximum size means something only when its flag is true.
  return SizeHints{(hints.flags & PMinSize) != 0,
                   (hints.flags & PMaxSize) != 0,
                   hints.min_width,
                   hints.min_height,
                   hints.max_width,
                   hints.max_height};
}

std::optional<Pixels> XWindowProbe::Capture() const {
  const auto size = Size();
  if (!size) return std::nullopt;
  // XGetImage fails for a window that isn't viewable or lies partly off the screen; the ignored
  // error then shows as null.
  XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(size->first),
                            static_cast<unsigned>(size->second), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  const Pixels picture = ToPicture(*image);
  XDestroyImage(image);
  return picture;
}

void XWindowProbe::RequestClose() const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window,
  // bypassing the window manager.
  XSendEvent(display_, window_, False, NoEventMask, &event);
  XFlush(display_);
}

// Only tells the program of a size: the real window keeps its own, which Size() still reports.
void XWindowProbe::SendConfigureNotify(int width, int height) const {
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.event = window_;
  event.xconfigure.window = window_;
  event.xconfigure.width = width;
  event.xconfigure.height = height;
  XSendEvent(display_, window_, False, StructureNotifyMask, &event);
  XFlush(display_);
}

// This is a request to the window manager. XSync waits for the server alone, so the window may
// still be viewable on return.
void XWindowProbe::Iconify() const {
  XIconifyWindow(display_, window_, DefaultScreen(display_));
  XSync(display_, False);
}

void XWindowProbe::Restore() const {
  XMapRaised(display_, window_);
  XSync(display_, False);
}

void XWindowProbe::Move(int x, int y) const {
  XMoveWindow(display_, window_, x, y);
  XSync(display_, False);
}

bool XWindowProbe::Viewable() const { return IsMapped(window_); }

bool XWindowProbe::InAFrame() const {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, window_, &root, &parent, &children, &count) == 0) return false;
  const XPtr<Window> owned(children);
  // Without a window manager's frame the parent is the root itself.
  return parent != root && IsMapped(window_);
}

void XWindowProbe::Resize(int width, int height) const {
  // At the screen's corner, so that a large window stays on the screen, where it can be read.
  XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(display_, False);
}

void XWindowProbe::RequestCloseThroughWindowManager() const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // from a pager or taskbar: a user's own request
  // Sent to the root with the substructure masks, which is where a window manager listens; it then
  // decides how to close the window.
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display_);
}

// Cuts the program's whole X connection, whereas DestroyWindow() removes one window and leaves the
// connection open.
void XWindowProbe::KillClient() const {
  XKillClient(display_, window_);
  XSync(display_, False);
}

void XWindowProbe::DestroyWindow() const {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

}  // namespace quorvale::e2e
