/*
 * Keeps a tightly packed copy of the last frame and tells whether a new one differs from it,
 * testing size, then version, then pixels, so that the costly compare runs last.
 */
#include "platform/win32/shown_frame.h"

#include <algorithm>
#include <cstring>

namespace quorvale::win32 {
namespace {

const std::uint32_t* RowOf(const platform::FrameView& frame, int y) {
  return frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch_in_pixels;
}

}  // namespace

bool ShownFrame::Matches(const platform::FrameView& frame) {
  if (pixels_.empty() || frame.width != width_ || frame.height != height_) return false;
  // Version 0 proves nothing, even against a kept 0, so such a frame goes to the pixel compare.
  if (frame.version == 0 || frame.version != version_) {
    if (!SamePixels(frame)) return false;
    version_ = frame.version;
  }
  return true;
}

bool ShownFrame::SamePixels(const platform::FrameView& frame) const {
  const std::size_t row_bytes = static_cast<std::size_t>(frame.width) * sizeof(std::uint32_t);
  for (int y = 0; y < frame.height; ++y) {
    // The rows are spaced differently: with width 640 and pitch 700, row 2 starts at pixel 1400 in
    // the frame but at 1280 here.
    const std::uint32_t* kept = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    if (std::memcmp(RowOf(frame, y), kept, row_bytes) != 0) return false;
  }
  return true;
}

void ShownFrame::Keep(const platform::FrameView& frame) {
  version_ = frame.version;
  width_ = frame.width;
  height_ = frame.height;
  pixels_.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    std::copy_n(RowOf(frame, y), frame.width,
                pixels_.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
  }
}

}  // namespace quorvale::win32
