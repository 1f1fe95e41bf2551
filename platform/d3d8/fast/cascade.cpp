#include "platform/d3d8/fast/cascade.h"

#include <new>

#include "platform/d3d8/draw/draw_path.h"
#include "platform/d3d8/exact/sampling.h"
#include "platform/d3d8/raster/span.h"

namespace quorvale::d3d8 {
namespace {

constexpr DWORD kWhite = 0xFFFFFFFFu;

// The one diffuse colour of every vertex of the draw, if there is one.
std::optional<DWORD> FlatDiffuse(const DrawPlan& plan, const DrawCall& call) {
  if (!plan.layout.has_diffuse) return kWhite;
  const DWORD first = ReadVertex(call.vertices, plan.layout, 0).diffuse;
  const UINT vertices = VerticesRead(call.type, call.count);
  for (UINT index = 1; index < vertices; ++index) {
    if (ReadVertex(call.vertices, plan.layout, index).diffuse != first) return std::nullopt;
  }
  return first;
}

// The screen-aligned rectangle first, as the cheapest; then stepped triangles. Without memory
// for a path's tables the general path, which needs none, draws instead.
bool DrawByFastPath(const DrawPlan& plan, const DrawCall& call, Surface& target,
                    CoveringDrawMemo& memo) {
  try {
    const std::optional<FastDraw> draw = PrepareFastDraw(plan, call, target.Desc().Format);
    if (!draw) return false;
    if (call.count == 2 && DrawScreenRect(*draw, target, memo)) return true;
    return DrawSteppedTriangles(*draw, target);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void FastDraw::Triangle(UINT k, SetupVertex (&vertices)[3]) const {
  const std::array<UINT, 3> corners = TriangleVertices(call->type, k);
  for (int i = 0; i < 3; ++i) vertices[i] = ReadVertex(call->vertices, plan->layout, corners[i]);
}

std::optional<FastDraw> PrepareFastDraw(const DrawPlan& plan, const DrawCall& call,
                                        D3DFORMAT target_format) {
  const std::optional<DWORD> diffuse = FlatDiffuse(plan, call);
  if (!diffuse) return std::nullopt;
  const bool samples = plan.sampled != nullptr;
  const std::optional<TexelTransform> transform =
      FlatTexelTransform(plan.combiner, samples, *diffuse, target_format);
  if (!transform) return std::nullopt;
  FastDraw draw{&plan, &call, std::nullopt, std::nullopt, *transform};
  if (samples) {
    const PixelBuffer& level = plan.sampled->Level(0).Pixels();
    draw.texels = TexelSpace{level.width, level.height};
    if (transform->ReadsTexel()) draw.sampler = Sampler{&level, plan.address_u, plan.address_v};
  }
  return draw;
}

void DrawTriangles(const DrawPlan& plan, const DrawCall& call, Surface& target,
                   CoveringDrawMemo& memo) {
  // A nudge is only the general path's, so it takes every draw while one is set.
  const bool fast_allowed = !GeneralPathOnly() && ActiveTexCoordNudge() == nullptr;
  if (fast_allowed && DrawByFastPath(plan, call, target, memo)) return;
  NoteDrawPath(seams::DrawPath::kGeneral);
  DrawGeneral(plan, call, target);
}

}  // namespace quorvale::d3d8
