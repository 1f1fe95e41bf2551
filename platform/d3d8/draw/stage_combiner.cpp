/*
 * Turns the states of texture stage 0 into a small combiner, and for a draw with one diffuse
 * colour reduces that combiner to two bit masks. FirstStageCombiner translates the Direct3D values
 * and refuses those it does not know. FlatTexelTransform then classes each result byte as the
 * texel's own, a constant or neither, and gives up at the first byte that is neither.
 */
#include "platform/d3d8/draw/stage_combiner.h"

#include "platform/d3d8/objects/pixels.h"

namespace quorvale::d3d8 {
namespace {

// The second argument is a filler, as kSelectArg1 reads only the first.
constexpr ChannelCombiner kPassDiffuse{Operation::kSelectArg1, Argument::kDiffuse,
                                       Argument::kDiffuse};

std::optional<Argument> ArgumentFor(DWORD source) {
  if (source == D3DTA_TEXTURE) return Argument::kTexture;
  if (source == D3DTA_DIFFUSE || source == D3DTA_CURRENT) return Argument::kDiffuse;
  return std::nullopt;  // other sources and modifiers are outside the subset
}

std::optional<Operation> OperationFor(DWORD op) {
  if (op == D3DTOP_SELECTARG1) return Operation::kSelectArg1;
  if (op == D3DTOP_SELECTARG2) return Operation::kSelectArg2;
  if (op == D3DTOP_MODULATE) return Operation::kModulate;
  return std::nullopt;
}

// Only the arguments the operation reads have to be ones the device knows.
std::optional<ChannelCombiner> ChannelFor(DWORD op, DWORD arg1, DWORD arg2) {
  const std::optional<Operation> operation = OperationFor(op);
  if (!operation) return std::nullopt;
  const bool reads1 = *operation != Operation::kSelectArg2;
  const bool reads2 = *operation != Operation::kSelectArg1;
  // An unread argument becomes kDiffuse whatever its state says, so combiners that differ only in
  // an unread state compare equal.
  const std::optional<Argument> first = reads1 ? ArgumentFor(arg1) : Argument::kDiffuse;
  const std::optional<Argument> second = reads2 ? ArgumentFor(arg2) : Argument::kDiffuse;
  if (!first || !second) return std::nullopt;
  return ChannelCombiner{*operation, *first, *second};
}

}  // namespace

std::optional<StageCombiner> FirstStageCombiner(const StageStates& stage) {
  // A disabled colour operation ends the stage, so the alpha states are not looked at.
  if (stage[D3DTSS_COLOROP] == D3DTOP_DISABLE) return StageCombiner{kPassDiffuse, kPassDiffuse};
  const std::optional<ChannelCombiner> colour =
      ChannelFor(stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2]);
  if (!colour) return std::nullopt;
  // Alpha alone can be disabled; colour is still combined and the diffuse alpha passes through.
  if (stage[D3DTSS_ALPHAOP] == D3DTOP_DISABLE) return StageCombiner{*colour, kPassDiffuse};
  const std::optional<ChannelCombiner> alpha =
      ChannelFor(stage[D3DTSS_ALPHAOP], stage[D3DTSS_ALPHAARG1], stage[D3DTSS_ALPHAARG2]);
  if (!alpha) return std::nullopt;
  return StageCombiner{*colour, *alpha};
}

namespace {

// The operation is checked too: an argument that is not selected does not count, even if it names
// the texture.
bool ChannelReadsTexture(const ChannelCombiner& c) {
  const bool first = c.op != Operation::kSelectArg2 && c.arg1 == Argument::kTexture;
  const bool second = c.op != Operation::kSelectArg1 && c.arg2 == Argument::kTexture;
  return first || second;
}

}  // namespace

bool ReadsTexture(const StageCombiner& combiner) {
  return ChannelReadsTexture(combiner.colour) || ChannelReadsTexture(combiner.alpha);
}

namespace {

// One byte of the stage's result as a function of the same byte of the texel.
struct ByteMap {
  enum Kind { kTexel, kConstant, kOther } kind;
  std::uint32_t value;  // for kConstant
};

constexpr std::uint32_t kFullByte = 0xFF;

// diffuse is one byte here, already shifted down to bits 0 to 7.
ByteMap ArgumentByte(Argument argument, bool samples, std::uint32_t diffuse) {
  if (argument == Argument::kDiffuse) return {ByteMap::kConstant, diffuse};
  return samples ? ByteMap{ByteMap::kTexel, 0} : ByteMap{ByteMap::kConstant, kFullByte};
}

// Modulate rounds t * c / 255 to nearest: c = 255 gives t back and c = 0 gives 0, for every t.
ByteMap ModulatedByte(ByteMap a, ByteMap b) {
  // Two constants fold at once: 255 and 128 give (32640 + 127) / 255 = 128.
  if (a.kind == ByteMap::kConstant && b.kind == ByteMap::kConstant) {
    return {ByteMap::kConstant, Modulate(a.value, b.value) & kFullByte};
  }
  // Texel times texel is neither the byte itself nor a constant: 128 gives 64.
  if (a.kind != ByteMap::kConstant && b.kind != ByteMap::kConstant) return {ByteMap::kOther, 0};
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
  // Storing zero shows which bytes the format forces to 255; they go into set from the start.
  const std::uint32_t stored_ones = StoredColour(format, 0);  // bytes the format always sets
  TexelTransform transform{0, stored_ones};
  for (int shift = 0; shift < 32; shift += 8) {
    // A forced byte needs no combining, so an operation that could not be folded does no harm
    // there.
    if ((stored_ones >> shift & kFullByte) == kFullByte) continue;
    const ChannelCombiner& channel = shift == 24 ? combiner.alpha : combiner.colour;
    const ByteMap byte = MapByte(channel, samples, (diffuse >> shift) & kFullByte);
    if (byte.kind == ByteMap::kOther) return std::nullopt;
    // Each byte enters either keep or set, so the two never overlap. With the texture selected for
    // colour and stored_ones 0xFF000000, the result is keep 0x00FFFFFF and set 0xFF000000.
    if (byte.kind == ByteMap::kTexel) transform.keep |= kFullByte << shift;
    if (byte.kind == ByteMap::kConstant) transform.set |= byte.value << shift;
  }
  return transform;
}

}  // namespace quorvale::d3d8
