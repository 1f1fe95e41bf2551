#include "platform/d3d8/draw/stage_combiner.h"

namespace quorvale::platform {
namespace {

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
  const std::optional<Argument> first = reads1 ? ArgumentFor(arg1) : Argument::kDiffuse;
  const std::optional<Argument> second = reads2 ? ArgumentFor(arg2) : Argument::kDiffuse;
  if (!first || !second) return std::nullopt;
  return ChannelCombiner{*operation, *first, *second};
}

}  // namespace

std::optional<StageCombiner> FirstStageCombiner(const StageStates& stage) {
  if (stage[D3DTSS_COLOROP] == D3DTOP_DISABLE) return StageCombiner{kPassDiffuse, kPassDiffuse};
  const std::optional<ChannelCombiner> colour =
      ChannelFor(stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2]);
  if (!colour) return std::nullopt;
  if (stage[D3DTSS_ALPHAOP] == D3DTOP_DISABLE) return StageCombiner{*colour, kPassDiffuse};
  const std::optional<ChannelCombiner> alpha =
      ChannelFor(stage[D3DTSS_ALPHAOP], stage[D3DTSS_ALPHAARG1], stage[D3DTSS_ALPHAARG2]);
  if (!alpha) return std::nullopt;
  return StageCombiner{*colour, *alpha};
}

namespace {

bool ChannelReadsTexture(const ChannelCombiner& c) {
  const bool first = c.op != Operation::kSelectArg2 && c.arg1 == Argument::kTexture;
  const bool second = c.op != Operation::kSelectArg1 && c.arg2 == Argument::kTexture;
  return first || second;
}

}  // namespace

bool ReadsTexture(const StageCombiner& combiner) {
  return ChannelReadsTexture(combiner.colour) || ChannelReadsTexture(combiner.alpha);
}

}  // namespace quorvale::platform
