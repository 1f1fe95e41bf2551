// period.webp: the whole period as a lossless animated WebP, every frame exactly as the files
// show it (the window's, at the chosen size), with the timing of FrameTiming. It takes one period
// of the picture at most: a longer run would only repeat it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/frames/frame_timing.h"
#include "tools/frames/image.h"

struct WebPAnimEncoder;

namespace quorvale::frames {

class PeriodAnimation {
 public:
  // For the frames of steps first_step to last_step, each width x height pixels; error() says
  // why when there is no encoder.
  PeriodAnimation(int first_step, int last_step, int width, int height, const FrameTiming& timing);
  ~PeriodAnimation();
  PeriodAnimation(const PeriodAnimation&) = delete;
  PeriodAnimation& operator=(const PeriodAnimation&) = delete;

  const std::string& error() const { return error_; }
  // Encodes the frame of the next step, unless it is past the last one; empty, or why not.
  std::string Add(int step, const Image& frame);
  // Ends the animation at last_step, when that comes sooner; before the frames after it come.
  void EndAt(int last_step) { last_step_ = std::min(last_step_, last_step); }
  // The file's bytes, once every frame is in; empty, or why there are none.
  std::string Encode(std::vector<std::uint8_t>& webp);

 private:
  struct EncoderDeleter {
    void operator()(WebPAnimEncoder* encoder) const;
  };

  int first_step_;
  int last_step_;
  FrameTiming timing_;
  int width_;
  int height_;
  std::unique_ptr<WebPAnimEncoder, EncoderDeleter> encoder_;
  std::string error_;
};

}  // namespace quorvale::frames
