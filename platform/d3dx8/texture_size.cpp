/*
 * Settles a texture's dimensions before it is made: each axis takes the asked or own size, then is
 * fitted to the device's limits. The level count is worked out from the resulting top level.
 */
#include "platform/d3dx8/texture_size.h"

#include <d3dx8.h>

#include <algorithm>
#include <bit>

namespace quorvale::d3dx8 {

namespace {

std::uint32_t Requested(std::uint32_t own, std::uint32_t asked) {
  return asked == 0 || asked == D3DX_DEFAULT ? own : asked;
}

// Larger than the device takes is brought down to its largest, a power of two where required.
std::uint32_t FitAxis(std::uint32_t size, std::uint32_t max, bool pow2) {
  const std::uint32_t top = std::max<std::uint32_t>(max, 1);
  if (!pow2) return std::min(size, top);
  // bit_ceil has no defined result above 2^31, so 0 stands for that case. With a max of 1000, 300
  // becomes 512, while 600 would round to 1024 and gets 512 instead.
  const std::uint32_t rounded = size > (1u << 31) ? 0 : std::bit_ceil(size);
  return rounded == 0 || rounded > top ? std::bit_floor(top) : rounded;
}

}  // namespace

TextureSize ChooseTextureSize(TextureSize picture, TextureSize asked, const TextureLimits& limits) {
  TextureSize size{Requested(picture.width, asked.width), Requested(picture.height, asked.height)};
  if (limits.square_only) size.width = size.height = std::max(size.width, size.height);
  size.width = FitAxis(size.width, limits.max_width, limits.pow2_only);
  size.height = FitAxis(size.height, limits.max_height, limits.pow2_only);
  // The two maxima may differ, so fitting can undo the square made above; the smaller side fits
  // both.
  if (limits.square_only) size.width = size.height = std::min(size.width, size.height);
  return size;
}

std::uint32_t FullChainLength(TextureSize top) {
  const std::uint32_t longest = std::max<std::uint32_t>({top.width, top.height, 1});
  // 640 x 480 gives 10 levels, 640 halving down to 1.
  return static_cast<std::uint32_t>(std::bit_width(longest));
}

std::uint32_t ChooseLevelCount(TextureSize top, UINT asked) {
  const std::uint32_t full = FullChainLength(top);
  return asked == 0 || asked == D3DX_DEFAULT ? full : std::min(asked, full);
}

}  // namespace quorvale::d3dx8
