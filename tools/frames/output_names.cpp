#include "tools/frames/step_file_name.h"

#include <algorithm>

namespace quorvale::frames {

std::string StepFileName(int step, int last_step) {
  const std::size_t width = std::max<std::size_t>(3, std::to_string(last_step).size());
  const std::string digits = std::to_string(step);
  return "step-" + std::string(width - std::min(width, digits.size()), '0') + digits + ".png";
}

}  // namespace quorvale::frames
