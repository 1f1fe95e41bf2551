// What stage 0 and the target's format make of a texel when the diffuse colour is the same at
// every vertex and each byte of the result is either the texel's own byte or a constant: then a
// pixel is (texel & keep) | set, and the fast paths need no per-pixel combiner.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <optional>

#include "platform/d3d8/draw/stage_combiner.h"

namespace quorvale::platform {

struct TexelTransform {
  std::uint32_t keep;  // texel bits that pass through
  std::uint32_t set;   // the value of every other bit

  bool ReadsTexel() const { return keep != 0; }
  std::uint32_t Apply(std::uint32_t texel) const { return (texel & keep) | set; }
};

// The transform that gives exactly Combine(combiner, texel, diffuse) stored in format, for every
// texel; none when some byte depends on the texel other than by passing it through (a modulation
// by anything but 0 or 255). Without a sampler the texture argument reads opaque white.
std::optional<TexelTransform> FlatTexelTransform(const StageCombiner& combiner, bool samples,
                                                 std::uint32_t diffuse, D3DFORMAT format);

}  // namespace quorvale::platform
