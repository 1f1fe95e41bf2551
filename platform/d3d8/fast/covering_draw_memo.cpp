/*
 * Keeps a copy of one covering draw's inputs beside the versions of the texture and target, and
 * compares a later draw with them. Remember must run after the pixels are written, since it takes
 * the target's stored version as the draw's result.
 */
#include "platform/d3d8/fast/covering_draw_memo.h"

#include <cstring>
#include <optional>

#include "platform/d3d8/draw/vertex_input.h"

namespace quorvale::d3d8 {
namespace {

// The version of what the draw reads: 0 without a texture, none while the texture is locked and
// its content unknown.
std::optional<std::uint64_t> SourceVersion(const DrawPlan& plan) {
  if (plan.sampled == nullptr) return 0;
  const std::uint64_t version = plan.sampled->Level(0).Version();
  if (version == 0) return std::nullopt;
  return version;
}

std::size_t VertexBytes(const DrawCall& call) {
  return static_cast<std::size_t>(VerticesRead(call.type, call.count)) * call.stride;
}

}  // namespace

// The sizes are compared before the bytes, which keeps memcmp within both the saved copy and the
// vertices this call reads.
bool CoveringDrawMemo::SameCall(const DrawCall& call) const {
  return call.type == type_ && call.count == count_ && call.stride == stride_ &&
         VertexBytes(call) == vertex_bytes_ &&
         std::memcmp(call.vertices, vertices_.data(), vertex_bytes_) == 0;
}

bool CoveringDrawMemo::Repeats(const DrawPlan& plan, const DrawCall& call,
                               const Surface& target) const {
  if (&target != target_ || target.Locked() || target.StoredVersion() != written_) return false;
  const std::optional<std::uint64_t> source = SourceVersion(plan);
  return source && *source == source_ && plan == plan_ && SameCall(call);
}

void CoveringDrawMemo::Remember(const DrawPlan& plan, const DrawCall& call, const Surface& target) {
  const std::optional<std::uint64_t> source = SourceVersion(plan);
  const std::size_t bytes = VertexBytes(call);
  // A draw that can't be recorded also drops the older entry. Six vertices at a stride of 44 take
  // 264 bytes, more than the 256 kept.
  if (!source || target.Locked() || bytes > vertices_.size()) {
    Forget();
    return;
  }
  target_ = &target;
  written_ = target.StoredVersion();
  source_ = *source;
  plan_ = plan;
  type_ = call.type;
  count_ = call.count;
  stride_ = call.stride;
  vertex_bytes_ = bytes;
  std::memcpy(vertices_.data(), call.vertices, bytes);
}

}  // namespace quorvale::d3d8
