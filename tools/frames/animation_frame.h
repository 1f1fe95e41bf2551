// What the files show of a step: the window's 512x512 frame point-sampled to the chosen size, as
// the window itself samples the 128x128 state, and for the animations the step's label in a
// band at the top left corner, drawn in the sheet's font.
#pragma once

#include <optional>
#include <string>

#include "tools/frames/image.h"
#include "tools/frames/sheet.h"

namespace quorvale::frames {

// The window's frame at side x side pixels; the frame itself when side is its own size.
Image PointSampled(const Image& window, int side);

// "step 48 of 96", or "step 48" while the run has not seen the picture come back.
std::string StepLabel(int step, std::optional<int> period);

// Draws text on a dark band at the frame's top left corner; empty, or why it could not.
std::string DrawLabel(Image& frame, const std::string& text, const LabelFont& font);

}  // namespace quorvale::frames
