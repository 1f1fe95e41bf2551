// Where each texel's content is at every step, as the program itself moves it: the identity
// picture folded by the same renderer as the user's picture, in a session of its own (the
// program's globals hold one at a time), with no frames written.
#pragma once

#include <string>
#include <vector>

#include "tools/frames/progress.h"

namespace quorvale::frames {

// Fills shares with the share of texels at their starting place for steps 0..steps, in step
// order; empty, or one line for the user.
std::string TrackPositions(int steps, Progress& progress, std::vector<double>& shares);

}  // namespace quorvale::frames
