/*
 * Works out, a byte at a time, whether a stage's result can be had from a texel with one AND and
 * one OR. FlatTexelTransform asks MapByte what happens to each byte the format does not force, and
 * MapByte combines the two arguments by the channel's operation. One byte of kind kOther makes the
 * whole answer empty, so a caller then needs the per-pixel combiner.
 */
#include "platform/d3d8/draw/texel_transform.h"

#include "platform/d3d8/objects/pixels.h"

namespace quorvale::platform {
namespace {

// One byte of the stage's result as a function of the same byte of the texel.
struct ByteMap {
  enum Kind { kTexel, kConstant, kOther } kind;
  std::uint32_t value;  // for kConstant
};

constexpr std::uint32_t kFullByte = 0xFF;

// Without a sampler the texture argument counts as the constant 255, so modulating it with diffuse
// folds to the diffuse byte.
ByteMap ArgumentByte(Argument argument, bool samples, std::uint32_t diffuse) {
  if (argument == Argument::kDiffuse) return {ByteMap::kConstant, diffuse};
  return samples ? ByteMap{ByteMap::kTexel, 0} : ByteMap{ByteMap::kConstant, kFullByte};
}

// Modulate rounds t * c / 255 to nearest: c = 255 gives t back and c = 0 gives 0, for every t.
ByteMap ModulatedByte(ByteMap a, ByteMap b) {
  if (a.kind == ByteMap::kConstant && b.kind == ByteMap::kConstant) {
    return {ByteMap::kConstant, Modulate(a.value, b.value) & kFullByte};
  }
  if (a.kind != ByteMap::kConstant && b.kind != ByteMap::kConstant) return {ByteMap::kOther, 0};
  // Exactly one side is constant here, and the other is the texel.
  const std::uint32_t factor = a.kind == ByteMap::kConstant ? a.value : b.value;
  if (factor == kFullByte) return {ByteMap::kTexel, 0};
  if (factor == 0) return {ByteMap::kConstant, 0};
  return {ByteMap::kOther, 0};
}

ByteMap MapByte(const ChannelCombiner& c, bool samples, std::uint32_t diffuse) {
  const ByteMap arg1 = ArgumentByte(c.arg1, samples, diffuse);
  const ByteMap arg2 = ArgumentByte(c.arg2, samples, diffuse);
  switch (c.op) {
    case Operation::kSelectArg1:
      return arg1;
    case Operation::kSelectArg2:
      return arg2;
    case Operation::kModulate:
      return ModulatedByte(arg1, arg2);
  }
  return {ByteMap::kOther, 0};
}

}  // namespace

std::optional<TexelTransform> FlatTexelTransform(const StageCombiner& combiner, bool samples,
                                                 std::uint32_t diffuse, D3DFORMAT format) {
  const std::uint32_t stored_ones = StoredColour(format, 0);  // bytes the format always sets
  TexelTransform transform{0, stored_ones};
  for (int shift = 0; shift < 32; shift += 8) {
    if ((stored_ones >> shift & kFullByte) == kFullByte) continue;
    const ChannelCombiner& channel = shift == 24 ? combiner.alpha : combiner.colour;
    // Modulating the texture by diffuse 0xFFFF00FF, with alpha taken from diffuse and no forced
    // bytes, gives keep 0x00FF00FF and set 0xFF000000; a green of 0x80 would give none.
    const ByteMap byte = MapByte(channel, samples, (diffuse >> shift) & kFullByte);
    if (byte.kind == ByteMap::kOther) return std::nullopt;
    if (byte.kind == ByteMap::kTexel) transform.keep |= kFullByte << shift;
    if (byte.kind == ByteMap::kConstant) transform.set |= byte.value << shift;
  }
  return transform;
}

}  // namespace quorvale::platform
