// period.gif: the steps of period.webp with the same timing, for the many places that take only
// GIF. It keeps every frame until the end, because its one palette needs the colours of all of
// them; a frame that repeats the one before only makes that one last longer. It loops for ever.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/frames/frame_timing.h"
#include "tools/frames/gif_palette.h"
#include "tools/frames/image.h"

namespace quorvale::frames {

// What the summary says of the palette.
struct GifColours {
  std::size_t used = 0;    // in the palette
  std::size_t in_run = 0;  // in the frames
  bool quantised = false;
};

class PeriodGif {
 public:
  // For the frames of steps first_step to last_step.
  PeriodGif(int first_step, int last_step, const FrameTiming& timing);

  // Keeps the frame of the next step, unless it is outside the steps; empty, or why not.
  std::string Add(int step, const Image& frame);
  // Ends the animation at last_step, when that comes sooner; before the frames after it come.
  void EndAt(int last_step) { last_step_ = std::min(last_step_, last_step); }
  // The file's bytes, once every frame is in; empty, or why there are none.
  std::string Encode(std::vector<std::uint8_t>& gif, GifColours& colours) const;

 private:
  // A frame as the run's colour numbers, and the frame indexes it covers, from 0 for first_step.
  struct Shown {
    std::vector<std::uint16_t> colours;
    int first = 0;
    int last = 0;
  };

  std::string Keep(int step, const Image& frame);
  std::string Assemble(std::vector<std::uint8_t>& gif, GifColours& colours) const;
  int DelayCs(const Shown& shown) const;
  std::string Write(const GifPalette& palette, std::vector<std::uint8_t>& gif) const;

  int first_step_;
  int last_step_;
  FrameTiming timing_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Shown> shown_;
  RunColours colours_;
};

}  // namespace quorvale::frames
