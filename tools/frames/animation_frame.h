// What the files show of a step: the window's frame point-sampled to the chosen size, as the
// window itself samples the state, and for the animations the step's label in a band at the top
// left corner, drawn in the sheet's font at a size that follows the frame's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/frames/image.h"
#include "tools/frames/sheet.h"

namespace quorvale::frames {

// The window's frame at side x side pixels; the frame itself when side is its own size. Each
// pixel takes the one under its centre, so a whole-number magnification of a state stays exact.
Image PointSampled(const Image& window, int side);

// "step 48 of 96", or "step 48" while the run has not seen the picture come back. Past the
// period the step is counted within it, so that k never exceeds P: step 60 of a picture back at
// 48 is its step 12 again.
std::string StepLabel(int step, std::optional<int> period);

// How a run's labels are drawn on its frames: the font's size, and the period on a line of its
// own where one line would be too wide. The band stays within a third of the frame's width.
struct LabelLayout {
  int point_size = 0;
  bool two_lines = false;
};

// The largest layout in which the widest label of the run fits, for frames of side pixels and
// steps and periods of at most largest; none when even the smallest readable one does not fit.
// It leaves font at the layout's size.
std::optional<LabelLayout> ChooseLabelLayout(int side, int largest, LabelFont& font);

// Draws text on a dark band at the frame's top left corner; empty, or why it could not.
std::string DrawLabel(Image& frame, const std::string& text, const LabelLayout& layout,
                      const LabelFont& font);

}  // namespace quorvale::frames
