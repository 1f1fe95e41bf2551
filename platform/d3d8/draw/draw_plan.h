// What the device refuses to draw. A draw that needs anything outside the implemented subset
// fails with D3DERR_INVALIDCALL before it touches a pixel; otherwise it gets a plan that says how
// every triangle is drawn.
#pragma once

#include <d3d8.h>

#include "platform/d3d8/draw/stage_combiner.h"
#include "platform/d3d8/draw/vertex_input.h"
#include "platform/d3d8/exact/sampling.h"
#include "platform/d3d8/exact/setup.h"
#include "platform/d3d8/objects/pipeline_state.h"
#include "platform/d3d8/objects/pixels.h"
#include "platform/d3d8/objects/surface.h"
#include "platform/d3d8/objects/texture.h"

namespace quorvale::d3d8 {

// More than this is more than the device reports it can draw at once.
constexpr UINT kMaxPrimitiveCount = 0xFFFF;

struct DrawCall {
  D3DPRIMITIVETYPE type;
  UINT count;
  const void* vertices;
  UINT stride;
};

// What the device has bound when the draw is made.
struct DrawBindings {
  const Surface* target;
  const Surface* depth;    // null: none attached
  const Texture* texture;  // at stage 0, or null
  bool in_scene;
};

struct DrawPlan {
  VertexLayout layout;
  Cull cull;
  PixelRect clip;  // the viewport
  StageCombiner combiner;
  const Texture* sampled;  // the texture whose level 0 is read, or null (opaque white)
  Addressing address_u, address_v;

  // Equal plans draw the same vertices into the same target alike.
  bool operator==(const DrawPlan&) const = default;
};

HRESULT PlanDraw(const PipelineState& state, const DrawBindings& bindings, const DrawCall& call,
                 DrawPlan& plan);

}  // namespace quorvale::d3d8
