/*
 * Refuses empty or oversized pictures from their declared size alone.
 */
#include "platform/d3dx8/texture_limits.h"

#include <string>

namespace quorvale::d3dx8 {

LoadStatus CheckDeclaredSize(std::uint64_t width, std::uint64_t height) {
  if (width < 1 || height < 1) {
    return NotAPicture("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels");
  }
  // Sides are tested first, so the product cannot overflow: 65535 x 4096 passes, 65535 x 4097 does
  // not.
  if (width > kDecodeBudgetSide || height > kDecodeBudgetSide ||
      width * height > kDecodeBudgetPixels) {
    return TooLarge(width, height, kDecodeBudgetPixels, kDecodeBudgetSide);
  }
  return Loaded();
}

}  // namespace quorvale::d3dx8
