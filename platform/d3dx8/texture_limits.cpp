#include "platform/d3dx8/texture_limits.h"

#include <string>

namespace quorvale::d3dx8 {

LoadStatus CheckDeclaredSize(std::uint64_t width, std::uint64_t height,
                             const TextureLimits& limits) {
  if (width < 1 || height < 1) {
    return NotAPicture("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels");
  }
  if (width > limits.max_width || height > limits.max_height) {
    return TooLarge(width, height, limits);
  }
  return Loaded();
}

}  // namespace quorvale::d3dx8
