// The first texture stage's colour and alpha operations: select either argument or modulate
// them, with the texture and the diffuse colour as arguments. Later stages must be disabled.
// Per pixel that is Combine; for a draw with one diffuse colour it folds into a TexelTransform.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <optional>

#include "platform/d3d8/objects/pipeline_state.h"

namespace quorvale::d3d8 {

// D3DTA_CURRENT at the first stage is the diffuse colour.
enum class Argument : std::uint8_t { kTexture, kDiffuse };
enum class Operation : std::uint8_t { kSelectArg1, kSelectArg2, kModulate };

struct ChannelCombiner {
  Operation op;
  Argument arg1, arg2;

  bool operator==(const ChannelCombiner&) const = default;
};

struct StageCombiner {
  ChannelCombiner colour;
  ChannelCombiner alpha;

  bool operator==(const StageCombiner&) const = default;
};

// What stage 0 computes, or nothing when its states ask for an operation or argument outside
// the subset. A disabled stage 0 passes the diffuse colour and alpha through.
std::optional<StageCombiner> FirstStageCombiner(const StageStates& stage);

bool ReadsTexture(const StageCombiner& combiner);

// Each channel of a times b / 255, rounded to nearest: white is the identity.
inline std::uint32_t Modulate(std::uint32_t a, std::uint32_t b) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t product = ((a >> shift) & 0xFF) * ((b >> shift) & 0xFF);
    result |= ((product + 127) / 255) << shift;
  }
  return result;
}

inline std::uint32_t Apply(const ChannelCombiner& c, std::uint32_t texel, std::uint32_t diffuse) {
  const std::uint32_t arg1 = c.arg1 == Argument::kTexture ? texel : diffuse;
  const std::uint32_t arg2 = c.arg2 == Argument::kTexture ? texel : diffuse;
  switch (c.op) {
    case Operation::kSelectArg1:
      return arg1;
    case Operation::kSelectArg2:
      return arg2;
    case Operation::kModulate:
      return Modulate(arg1, arg2);
  }
  return arg1;
}

// The ARGB colour stage 0 outputs for one pixel.
inline std::uint32_t Combine(const StageCombiner& combiner, std::uint32_t texel,
                             std::uint32_t diffuse) {
  return (Apply(combiner.colour, texel, diffuse) & 0x00FFFFFFu) |
         (Apply(combiner.alpha, texel, diffuse) & 0xFF000000u);
}

// What stage 0 and the target's format make of a texel when the diffuse colour is the same at
// every vertex and each byte of the result is either the texel's own byte or a constant: then a
// pixel is (texel & keep) | set, and the fast paths need no per-pixel combiner.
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

}  // namespace quorvale::d3d8
