/*
 * Decides whether a draw lies within what the device implements, and fills the plan along the way.
 * PlanDraw checks the call, then the vertex format and cull mode, the render states, the texture
 * stages and last the vertices. The order also carries data: VerticesInSubset needs the layout and
 * the sampled texture that earlier steps stored in the plan. A refused draw can leave the plan
 * partly filled, so it has meaning only on S_OK.
 */
#include "platform/d3d8/draw/draw_plan.h"

#include <cmath>

namespace quorvale::d3d8 {
namespace {

// The upper bound also keeps the vertex arithmetic small: a list of 0xFFFF triangles reads 196605
// vertices, far from overflowing a UINT.
bool ValidCall(const DrawCall& call) {
  const bool triangles = call.type == D3DPT_TRIANGLELIST || call.type == D3DPT_TRIANGLEFAN;
  return triangles && call.count > 0 && call.count <= kMaxPrimitiveCount &&
         call.vertices != nullptr;
}

std::optional<Cull> CullFor(DWORD mode) {
  if (mode == D3DCULL_NONE) return Cull::kNone;
  if (mode == D3DCULL_CW) return Cull::kClockwise;
  if (mode == D3DCULL_CCW) return Cull::kCounterClockwise;
  return std::nullopt;
}

// No blending, alpha test, fog, stencil or depth test: the device writes colour only. Lighting
// never applies to pre-transformed vertices, so it is ignored.
bool RenderStatesInSubset(const PipelineState& state, bool depth_attached) {
  // With no depth surface attached there is nothing to test against, so D3DRS_ZENABLE may stay on.
  const bool z_test = depth_attached && state.Render(D3DRS_ZENABLE) != D3DZB_FALSE;
  return !z_test && state.Render(D3DRS_ALPHABLENDENABLE) == FALSE &&
         state.Render(D3DRS_ALPHATESTENABLE) == FALSE && state.Render(D3DRS_FOGENABLE) == FALSE &&
         state.Render(D3DRS_STENCILENABLE) == FALSE &&
         state.Render(D3DRS_FILLMODE) == D3DFILL_SOLID;
}

// Point sampling of level 0 from the first coordinate set, from a texture the device can read
// while drawing into something else.
bool SamplingInSubset(const StageStates& stage, const Texture& texture, const Surface& target,
                      DrawPlan& plan) {
  const std::optional<Addressing> u = AddressingFor(stage[D3DTSS_ADDRESSU]);
  const std::optional<Addressing> v = AddressingFor(stage[D3DTSS_ADDRESSV]);
  if (!u || !v || stage[D3DTSS_MAGFILTER] != D3DTEXF_POINT ||
      stage[D3DTSS_MINFILTER] != D3DTEXF_POINT || stage[D3DTSS_MIPFILTER] != D3DTEXF_NONE ||
      stage[D3DTSS_TEXCOORDINDEX] != 0) {
    return false;
  }
  if (texture.Pool() == D3DPOOL_SYSTEMMEM || target.Container() == &texture) return false;
  plan.address_u = *u;
  plan.address_v = *v;
  return true;
}

bool StagesInSubset(const PipelineState& state, const DrawBindings& bindings, DrawPlan& plan) {
  if (state.Stage(1, D3DTSS_COLOROP) != D3DTOP_DISABLE) return false;
  const std::optional<StageCombiner> combiner = FirstStageCombiner(state.stages[0]);
  if (!combiner) return false;
  plan.combiner = *combiner;
  plan.sampled = nullptr;
  // A stage that reads no texture, or has none bound, leaves sampled null. Its filter and
  // addressing states are then not checked, and the plan's address fields keep the values the
  // caller gave them.
  if (!ReadsTexture(*combiner) || bindings.texture == nullptr) return true;
  plan.sampled = bindings.texture;
  return SamplingInSubset(state.stages[0], *bindings.texture, *bindings.target, plan);
}

// False for NaN and both infinities, as well as for values beyond the limit on either side of
// zero.
bool Within(float value, float limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

// Positions inside the range the fixed-point setup holds exactly; texture coordinates too when
// they are used; one rhw per triangle, so that affine interpolation is the exact one.
bool VerticesInSubset(const DrawCall& call, const DrawPlan& plan) {
  const UINT vertices = VerticesRead(call.type, call.count);
  for (UINT index = 0; index < vertices; ++index) {
    const SetupVertex vertex = ReadVertex(call.vertices, plan.layout, index);
    if (!Within(vertex.x, kMaxCoordinate) || !Within(vertex.y, kMaxCoordinate)) return false;
    if (plan.sampled != nullptr &&
        (!Within(vertex.u, kMaxTexCoord) || !Within(vertex.v, kMaxTexCoord))) {
      return false;
    }
  }
  // Fan triangles share vertex 0, so a fan passes only with one rhw throughout, while list
  // triangles may differ from each other. NaN is refused because it is unequal even to itself.
  for (UINT k = 0; k < call.count; ++k) {
    const std::array<UINT, 3> corners = TriangleVertices(call.type, k);
    const float rhw = ReadVertex(call.vertices, plan.layout, corners[0]).rhw;
    if (ReadVertex(call.vertices, plan.layout, corners[1]).rhw != rhw ||
        ReadVertex(call.vertices, plan.layout, corners[2]).rhw != rhw) {
      return false;
    }
  }
  return true;
}

}  // namespace

HRESULT PlanDraw(const PipelineState& state, const DrawBindings& bindings, const DrawCall& call,
                 DrawPlan& plan) {
  if (!bindings.in_scene || !ValidCall(call) || state.pixel_shader != 0) {
    return D3DERR_INVALIDCALL;
  }
  const std::optional<VertexLayout> layout = LayoutFor(state.vertex_shader);
  const std::optional<Cull> cull = CullFor(state.Render(D3DRS_CULLMODE));
  // ReadVertex steps by the layout's stride, so a caller's stride that differs, even a larger one,
  // is refused.
  if (!layout || call.stride != layout->stride || !cull) return D3DERR_INVALIDCALL;
  plan.layout = *layout;
  plan.cull = *cull;
  plan.clip = ViewportRect(state.viewport);
  if (!RenderStatesInSubset(state, bindings.depth != nullptr) ||
      !StagesInSubset(state, bindings, plan) || !VerticesInSubset(call, plan)) {
    return D3DERR_INVALIDCALL;
  }
  return S_OK;
}

}  // namespace quorvale::d3d8
