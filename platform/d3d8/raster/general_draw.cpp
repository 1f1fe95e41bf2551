/*
 * Draws a call one triangle at a time: three vertices are read and set up, then the walk hands
 * each span of pixels inside the clip to the shader. Shading state and texture size are worked out
 * once and shared by all triangles.
 */
#include "platform/d3d8/raster/general_draw.h"

#include "platform/d3d8/raster/span.h"

namespace quorvale::platform {
namespace {

ShadeState ShadeStateFor(const DrawPlan& plan, Surface& target) {
  ShadeState state{&target.Pixels(), target.Desc().Format, std::nullopt, plan.combiner};
  if (plan.sampled != nullptr) {
    // Only level 0 is sampled; without a texture the sampler stays empty.
    state.sampler = Sampler{&plan.sampled->Level(0).Pixels(), plan.address_u, plan.address_v};
  }
  return state;
}

std::optional<TexelSpace> TexelSpaceFor(const DrawPlan& plan) {
  if (plan.sampled == nullptr) return std::nullopt;
  const PixelBuffer& level = plan.sampled->Level(0).Pixels();
  return TexelSpace{level.width, level.height};
}

}  // namespace

void DrawGeneral(const DrawPlan& plan, const DrawCall& call, Surface& target) {
  const ShadeState shade = ShadeStateFor(plan, target);
  const std::optional<TexelSpace> texels = TexelSpaceFor(plan);
  for (UINT k = 0; k < call.count; ++k) {
    const std::array<UINT, 3> corners = TriangleVertices(call.type, k);
    const SetupVertex vertices[3] = {ReadVertex(call.vertices, plan.layout, corners[0]),
                                     ReadVertex(call.vertices, plan.layout, corners[1]),
                                     ReadVertex(call.vertices, plan.layout, corners[2])};
    TriangleSetup triangle;
    // A triangle that setup rejects is skipped, and the rest of the call still draws.
    if (!SetUpTriangle(vertices, plan.cull, texels, triangle)) continue;
    // The callback borrows this iteration's triangle by reference, so it must not be kept beyond
    // the walk.
    WalkTriangle(triangle, plan.clip,
                 [&](int y, int begin, int end) { ShadeSpan(shade, triangle, y, begin, end); });
  }
}

}  // namespace quorvale::platform
