// DrawPrimitiveUP, the device's one draw call: the call and what is bound are planned, and the
// plan is drawn by the cascade (fast/cascade.h maps the whole path).
#include "platform/d3d8/device/device.h"
#include "platform/d3d8/draw/draw_plan.h"
#include "platform/d3d8/fast/cascade.h"

namespace quorvale::d3d8 {

// Refuses what is outside the subset, then draws every triangle.
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) {
  const DrawCall call{PrimitiveType, PrimitiveCount, pVertexStreamZeroData, VertexStreamZeroStride};
  const DrawBindings bindings{render_target_.get(), depth_stencil_.get(), textures_[0].get(),
                              in_scene_};
  DrawPlan plan{};  // every field set, as plans are compared whole (fast/covering_draw_memo.h)
  if (const HRESULT planned = PlanDraw(state_, bindings, call, plan); FAILED(planned)) {
    return planned;
  }
  DrawTriangles(plan, call, *render_target_, covering_draw_);
  return S_OK;
}

}  // namespace quorvale::d3d8
