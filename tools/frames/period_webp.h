// period.webp: the whole period as a lossless animated WebP, every frame exactly as the window
// shows it, a quarter of a second each, the first and the last held for a second so that the
// picture is seen before it folds and once it is back. It takes the steps the sheet takes (0 to
// kSheetLastStep at most): the period is over by then, and a longer run would only repeat it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/frames/image.h"

struct WebPAnimEncoder;

namespace quorvale::frames {

inline constexpr int kFrameMs = 250;
inline constexpr int kHeldFrameMs = 1000;

class PeriodAnimation {
 public:
  // For the frames of steps 0 to last_step, or to kSheetLastStep, each width x height pixels;
  // error() says why when there is no encoder.
  PeriodAnimation(int last_step, int width, int height);
  ~PeriodAnimation();
  PeriodAnimation(const PeriodAnimation&) = delete;
  PeriodAnimation& operator=(const PeriodAnimation&) = delete;

  const std::string& error() const { return error_; }
  // Encodes the frame of the next step, unless it is past the last one; empty, or why not.
  std::string Add(int step, const Image& frame);
  // The file's bytes, once every frame is in; empty, or why there are none.
  std::string Encode(std::vector<std::uint8_t>& webp);

 private:
  struct EncoderDeleter {
    void operator()(WebPAnimEncoder* encoder) const;
  };

  int last_step_;
  int width_;
  int height_;
  std::unique_ptr<WebPAnimEncoder, EncoderDeleter> encoder_;
  std::string error_;
};

}  // namespace quorvale::frames
