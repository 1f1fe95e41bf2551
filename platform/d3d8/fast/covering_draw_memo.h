// The last draw that wrote every pixel of its target, remembered so that the same draw again can
// be skipped while the target still holds what it wrote: the program draws the same display quad
// from the same picture onto a freshly cleared back buffer at every refresh, and the picture
// changes once in three seconds. Only what is known to be the same counts: the same plan (states,
// viewport, texture), the same primitive and vertex bytes, the same content of the texture read
// (its version), and the target untouched since (its stored version). Anything else draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/d3d8/draw/draw_plan.h"
#include "platform/d3d8/objects/surface.h"

namespace quorvale::d3d8 {

class CoveringDrawMemo {
 public:
  // Whether drawing call by plan into target would write exactly the pixels target stores now.
  bool Repeats(const DrawPlan& plan, const DrawCall& call, const Surface& target) const;
  // Notes that call by plan has just written every pixel of target.
  void Remember(const DrawPlan& plan, const DrawCall& call, const Surface& target);
  void Forget() { target_ = nullptr; }

 private:
  // Two triangles of the largest vertex: what a rectangle's draw reads, and more.
  static constexpr std::size_t kMaxVertexBytes = 256;

  bool SameCall(const DrawCall& call) const;

  const Surface* target_ = nullptr;  // compared, never followed: it may be gone
  std::uint64_t written_ = 0;        // the target's stored version right after the draw
  std::uint64_t source_ = 0;         // the sampled level's version; 0 without a texture
  DrawPlan plan_{};
  D3DPRIMITIVETYPE type_{};
  UINT count_ = 0;
  UINT stride_ = 0;
  std::size_t vertex_bytes_ = 0;
  std::array<std::byte, kMaxVertexBytes> vertices_{};
};

}  // namespace quorvale::d3d8
