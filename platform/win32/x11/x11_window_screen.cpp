/*
 * Draws converted frames on an X window in two steps: the pixels go up into a server-side pixmap,
 * then one copy brings that pixmap to the window. The constructor settles once what the visual
 * allows, and later calls do nothing where the state they need was not set up. Put fills the
 * pixmap; PutAgain reuses it, so it has an effect only after a Put. Each of the drawing calls asks
 * the server for the window's size first and gives up if that fails.
 */
#include "platform/win32/x11/x11_window_screen.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <memory>

namespace quorvale::win32 {
namespace {

// An image that describes pixels the caller owns: Xlib would free them with the image.
struct BorrowedImageDeleter {
  void operator()(XImage* image) const {
    image->data = nullptr;
    XDestroyImage(image);
  }
};
using BorrowedImage = std::unique_ptr<XImage, BorrowedImageDeleter>;

BorrowedImage MakeImage(Display* display, Visual* visual, int depth, int width, int height) {
  // With a pad of 32 and a stride of 0, Xlib works out bytes_per_line itself: 3 pixels of 16 bits
  // are 6 bytes, rounded up to 8. The data stays null until a buffer of that stride exists.
  return BorrowedImage(XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                    nullptr, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 32, 0));
}

}  // namespace

X11WindowScreen::X11WindowScreen(Display* display, unsigned long window)
    : display_(display), window_(window) {
  XWindowAttributes attributes;
  // Leaves gc_ null and usable_ false, which turns Put, PutAgain and PutBlack into no-ops.
  if (XGetWindowAttributes(display_, window_, &attributes) == 0) return;
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  // No GraphicsExpose or NoExpose events for the copies: the pixmap is always whole.
  XGCValues values{};
  values.foreground = 0;  // black, in every true-colour visual
  values.graphics_exposures = False;
  // Made before the visual is judged, so that PutBlack works even on a window that can show no
  // pictures.
  gc_ = XCreateGC(display_, window_, GCForeground | GCGraphicsExposures, &values);
  // The visual holds the colour masks but not the bits per pixel or the byte order; a one-pixel
  // image tells both.
  const BorrowedImage probe = MakeImage(display_, visual_, depth_, 1, 1);
  // SDL takes a DirectColor visual where there is one, and fills its colour map with straight
  // ramps: its pixels then mean what a TrueColor visual's do.
  const bool true_colour = visual_->c_class == TrueColor || visual_->c_class == DirectColor;
  if (probe == nullptr || !true_colour) return;
  layout_ = PixelLayout::FromMasks(static_cast<std::uint32_t>(visual_->red_mask),
                                   static_cast<std::uint32_t>(visual_->green_mask),
                                   static_cast<std::uint32_t>(visual_->blue_mask),
                                   probe->bits_per_pixel, probe->byte_order == MSBFirst);
  usable_ = layout_.Usable();
}

X11WindowScreen::~X11WindowScreen() {
  // Both are freed over display_, so the connection must still be open here.
  if (frame_store_ != 0) XFreePixmap(display_, frame_store_);
  if (gc_ != nullptr) XFreeGC(display_, gc_);
}

bool X11WindowScreen::PrepareFrameStore(int width, int height) {
  if (frame_store_ != 0 && width == store_width_ && height == store_height_) return true;
  if (frame_store_ != 0) XFreePixmap(display_, frame_store_);
  // Takes the window's depth, since XCopyArea needs source and target to have the same.
  frame_store_ = XCreatePixmap(display_, window_, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), static_cast<unsigned>(depth_));
  store_width_ = width;
  store_height_ = height;
  return frame_store_ != 0;
}

bool X11WindowScreen::RealSize(int* width, int* height) const {
  ::Window root = 0;
  int x = 0;
  int y = 0;
  unsigned int w = 0;
  unsigned int h = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  if (XGetGeometry(display_, window_, &root, &x, &y, &w, &h, &border, &depth) == 0) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

void X11WindowScreen::FillBlack(int x, int y, int width, int height) {
  // Also keeps a negative size from turning into a huge unsigned one.
  if (width <= 0 || height <= 0) return;
  XFillRectangle(display_, window_, gc_, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
}

void X11WindowScreen::Convert(const platform::FrameView& frame, const XImage& image) {
  pixels_.resize(static_cast<std::size_t>(image.bytes_per_line) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    // The source pitch counts pixels, the target's bytes_per_line counts bytes; either may exceed
    // the visible row.
    const std::uint32_t* row =
        frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch_in_pixels;
    auto* target = reinterpret_cast<std::uint8_t*>(pixels_.data()) +
                   static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
    layout_.ConvertRow(row, frame.width, target);
  }
}

void X11WindowScreen::Put(const platform::FrameView& frame) {
  int width = 0;
  int height = 0;
  if (!usable_ || !RealSize(&width, &height)) return;
  const BorrowedImage image = MakeImage(display_, visual_, depth_, frame.width, frame.height);
  if (image == nullptr || !PrepareFrameStore(frame.width, frame.height)) return;
  Convert(frame, *image);
  // Set only after Convert, whose resize may move the buffer.
  image->data = pixels_.data();
  XPutImage(display_, frame_store_, gc_, image.get(), 0, 0, 0, 0,
            static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height));
  ShowFrameStore(width, height);
}

void X11WindowScreen::ShowFrameStore(int width, int height) {
  const int shown_width = std::min(width, store_width_);
  const int shown_height = std::min(height, store_height_);
  XCopyArea(display_, frame_store_, window_, gc_, 0, 0, static_cast<unsigned>(shown_width),
            static_cast<unsigned>(shown_height), 0, 0);
  // The strips do not overlap: a 640x480 frame in an 800x600 window leaves 160x600 at the right
  // and 640x120 below. A frame as large as the window or larger leaves both empty.
  FillBlack(shown_width, 0, width - shown_width, height);
  FillBlack(0, shown_height, shown_width, height - shown_height);
  XFlush(display_);
}

void X11WindowScreen::PutAgain() {
  int width = 0;
  int height = 0;
  // The size is asked anew, so a window resized since the last Put gets the right crop and
  // borders.
  if (frame_store_ == 0 || !RealSize(&width, &height)) return;
  ShowFrameStore(width, height);
}

void X11WindowScreen::PutBlack() {
  int width = 0;
  int height = 0;
  if (gc_ == nullptr || !RealSize(&width, &height)) return;
  FillBlack(0, 0, width, height);
  XFlush(display_);
}

}  // namespace quorvale::win32
