// Renders steps 0..N of the map through the program's own start-up, frame bracket and teardown:
// the clock passes a little more than the program's interval between frames, so the first frame
// shows the seed and each later frame exactly one more step.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tools/frames/image.h"
#include "tools/frames/picture_folder.h"
#include "tools/frames/program_session.h"

namespace quorvale::frames {

// Gets each step in order with the 128x128 state and the presented 512x512 frame; returns empty
// to go on, or one line for the user to stop.
using StepSink = std::function<std::string(int step, const Image& state, const Image& frame)>;

class PeriodRenderer {
 public:
  // The device and the picture, decoded once; empty, or one line for the user. One of them is
  // called once, before Render. The picture's private folder lasts as long as this does.
  std::string Start(const std::string& picture);
  // A picture of the tool's own, which name stands for in a failure.
  std::string Start(const Image& picture, const std::string& name);
  // Empty when every step reached the sink; otherwise one line for the user.
  std::string Render(int steps, const StepSink& sink);

 private:
  std::string Load(const std::string& name);

  ProgramSession session_;
  std::optional<PictureFolder> folder_;
};

}  // namespace quorvale::frames
