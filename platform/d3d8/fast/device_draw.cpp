// DrawPrimitiveUP: refuse what is outside the subset, then draw every triangle.
#include "platform/common/failure_injection.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/fast/cascade.h"

namespace quorvale::platform {

// Gathers the arguments and bound objects, plans the draw, and hands the plan to DrawTriangles.
// Failures return before drawing starts.
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) {
  // Tested before planning, so an injected failure is returned even for a call PlanDraw would
  // refuse.
  if (const HRESULT injected = InjectedFailure("IDirect3DDevice8::DrawPrimitiveUP");
      FAILED(injected)) {
    return injected;
  }
  const DrawCall call{PrimitiveType, PrimitiveCount, pVertexStreamZeroData, VertexStreamZeroStride};
  // Borrowed pointers, used only within this call; only texture stage 0 is passed on.
  const DrawBindings bindings{render_target_.get(), depth_stencil_.get(), textures_[0].get(),
                              in_scene_};
  DrawPlan plan;
  if (const HRESULT planned = PlanDraw(state_, bindings, call, plan); FAILED(planned)) {
    return planned;
  }
  DrawTriangles(plan, call, *render_target_);
  return S_OK;
}

}  // namespace quorvale::platform
