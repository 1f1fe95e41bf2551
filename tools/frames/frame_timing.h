// When each frame of the animations starts: the first and the last are held for a second at
// least, so that the picture is seen before it folds and once it is back; the rest follow each
// other at the chosen rate. The times are rounded once, from the start, so that a rate like 3 a
// second does not drift by a rounding in every frame.
#pragma once

#include <algorithm>
#include <cmath>

namespace quorvale::frames {

inline constexpr double kHeldFrameMs = 1000;

class FrameTiming {
 public:
  explicit FrameTiming(double fps)
      : frame_ms_(1000 / fps), held_ms_(std::max(kHeldFrameMs, frame_ms_)) {}

  // The start of the frame at index (0 for the first step written), in units of unit_ms: 1 for
  // WebP, 10 for GIF's hundredths of a second.
  int Start(int index, int unit_ms = 1) const { return Rounded(StartMs(index), unit_ms); }
  // The end of the last frame, at index last.
  int End(int last, int unit_ms = 1) const { return Rounded(StartMs(last) + held_ms_, unit_ms); }

 private:
  double StartMs(int index) const { return index == 0 ? 0 : held_ms_ + (index - 1) * frame_ms_; }
  static int Rounded(double ms, int unit_ms) { return static_cast<int>(std::lround(ms / unit_ms)); }

  double frame_ms_;
  double held_ms_;
};

}  // namespace quorvale::frames
