/*
 * Builds frame names and recognises them by shape alone, so frames left by a run with another step
 * count still match.
 */
#include "tools/frames/output_names.h"

#include <algorithm>

namespace quorvale::frames {

std::string StepFileName(int step, int last_step) {
  const std::size_t width = std::max<std::size_t>(3, std::to_string(last_step).size());
  const std::string digits = std::to_string(step);
  // Step 7 of 1200 gives width 4 and one digit, so three zeros: step-0007.png. The min keeps the
  // unsigned subtraction from wrapping when step has more characters than width.
  return "step-" + std::string(width - std::min(width, digits.size()), '0') + digits + ".png";
}

bool IsOwnName(std::string_view name) {
  if (name == kStampName || name == kSheetName || name == kTableName) return true;
  constexpr std::string_view kPrefix = "step-";
  constexpr std::string_view kSuffix = ".png";
  if (name.size() < kPrefix.size() + 3 + kSuffix.size()) return false;
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace quorvale::frames
