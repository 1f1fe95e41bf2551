// What the fast paths of one draw share, decided once per draw: how a texel becomes a stored
// pixel, and where texels come from. A draw whose pixels need the general path's per-pixel
// combiner (a diffuse colour that varies, a modulation by other than 0 or 255) has none.
#pragma once

#include <d3d8.h>

#include <optional>

#include "platform/d3d8/draw/draw_plan.h"
#include "platform/d3d8/draw/stage_combiner.h"

namespace quorvale::platform {

struct FastDraw {
  const DrawPlan* plan;
  const DrawCall* call;
  std::optional<TexelSpace> texels;  // as the general path sets triangles up
  std::optional<Sampler> sampler;    // present exactly when the transform reads the texel
  TexelTransform transform;

  // The vertices of triangle k, in the order that keeps its winding.
  void Triangle(UINT k, SetupVertex (&vertices)[3]) const;
};

std::optional<FastDraw> PrepareFastDraw(const DrawPlan& plan, const DrawCall& call,
                                        D3DFORMAT target_format);

}  // namespace quorvale::platform
