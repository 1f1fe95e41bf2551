// The name of a step's frame: step-007.png, zero-padded to three digits or to the width of the
// last step, so the files sort in step order.
#pragma once

#include <string>

namespace quorvale::frames {

std::string StepFileName(int step, int last_step);

}  // namespace quorvale::frames
