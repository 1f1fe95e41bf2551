// A window's surface on X, drawn with Xlib itself: SDL's surface takes the window's size from the
// last configure event, which any client can send with any size, and has no pixel format for
// displays of 10 bits a channel. Here the size is the window's real geometry, asked of the server
// at each put, and the pixels are converted to the window's own visual. A frame goes to a pixmap
// on the server first (Xlib splits a large image into several requests, and another client could
// read the window between them) and from there to the window in one copy.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "platform/common/presentation.h"
#include "platform/win32/x11/pixel_layout.h"

namespace quorvale::win32 {

class X11WindowScreen {
 public:
  X11WindowScreen(Display* display, unsigned long window);
  ~X11WindowScreen();
  X11WindowScreen(const X11WindowScreen&) = delete;
  X11WindowScreen& operator=(const X11WindowScreen&) = delete;

  // Whether the window's visual is true-colour (or direct-colour with straight ramps), in a
  // layout of 16 bits a pixel or more that the converter can write.
  bool ShowsTrueColour() const { return usable_; }
  // The frame at the top left, unscaled, and black over the rest of the window.
  void Put(const platform::FrameView& frame);
  // The frame last put, again, from the server's own copy: an expose costs no upload.
  void PutAgain();
  // Black over the whole window.
  void PutBlack();

 private:
  bool RealSize(int* width, int* height) const;
  // The frame store at the top left, black over the rest of a window of that size.
  void ShowFrameStore(int width, int height);
  void FillBlack(int x, int y, int width, int height);
  // Converts the frame into pixels_, laid out as image describes.
  void Convert(const platform::FrameView& frame, const XImage& image);
  // The pixmap for a frame of this size, made on first use.
  bool PrepareFrameStore(int width, int height);

  Display* display_;
  ::Window window_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  GC gc_ = nullptr;
  PixelLayout layout_;
  bool usable_ = false;
  std::vector<char> pixels_;  // the converted frame, kept from put to put
  Pixmap frame_store_ = 0;
  int store_width_ = 0;
  int store_height_ = 0;
};

}  // namespace quorvale::win32
