// The frame a window shows now, kept packed by its backend's presentation target. The program
// renders every refresh and its picture changes once in three seconds, so a present of the
// picture already shown is skipped: a frame of the version kept without a look at its pixels, one
// of another or no version after comparing them. What the screen lost is put back from here.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/common/presentation.h"

namespace quorvale::win32 {

class ShownFrame {
 public:
  bool Empty() const { return pixels_.empty(); }
  // True when frame holds the picture kept; its version is then taken as the kept one's, since
  // the same pixels may come back under another.
  bool Matches(const platform::FrameView& frame);
  void Keep(const platform::FrameView& frame);
  // The kept picture, valid until the next Keep.
  platform::FrameView View() const { return {pixels_.data(), width_, height_, width_}; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  bool SamePixels(const platform::FrameView& frame) const;

  std::vector<std::uint32_t> pixels_;  // empty before the first frame
  int width_ = 0;
  int height_ = 0;
  std::uint64_t version_ = 0;  // 0: not known
};

}  // namespace quorvale::win32
