// The path of one DrawPrimitiveUP, from the call to the pixels:
//   1. device/draw_primitive.cpp
//                            Device::DrawPrimitiveUP gathers the call and what is bound.
//   2. draw/draw_plan.cpp    PlanDraw refuses a draw outside the subset (INVALIDCALL, no pixel
//                            written) and plans the rest: vertex layout (draw/vertex_input),
//                            cull, clip, stage combiner (draw/stage_combiner), sampling.
//   3. fast/cascade.cpp      DrawTriangles tries the fast paths once, in this order, unless a
//                            seam asks for the general path (general-only, a coordinate nudge):
//        a. PrepareFastDraw  one diffuse colour folded into a TexelTransform, or no fast path;
//        b. two triangles    fast/rect_detect finds a screen-aligned rectangle; fast/rect_draw
//                            fills it, blits it (fast/column_runs) or shades its rows, or
//                            skips it when it covers a target that holds what it would write
//                            (fast/covering_draw_memo);
//        c. any triangles    fast/stepped_triangles: raster/walk's stepped spans, shaded by
//                            fast/stepped_span with whole-unit coordinate steps.
//   4. raster/span.cpp       DrawGeneral takes every draw the others decline: exact/setup,
//                            raster/walk, per-pixel spans, exact/sampling.
//
// Each fast path checks its own preconditions before it writes anything, and gives exactly the
// general path's pixels; which path drew is noted for the tests (draw/draw_path.h, read through
// seams/draw_path_seam.h).
#pragma once

#include <d3d8.h>

#include <optional>

#include "platform/d3d8/draw/draw_path.h"
#include "platform/d3d8/draw/draw_plan.h"
#include "platform/d3d8/draw/stage_combiner.h"

namespace quorvale::d3d8 {

class CoveringDrawMemo;

// What the fast paths of one draw share, decided once per draw: how a texel becomes a stored
// pixel, and where texels come from.
struct FastDraw {
  const DrawPlan* plan;
  const DrawCall* call;
  std::optional<TexelSpace> texels;  // as the general path sets triangles up
  std::optional<Sampler> sampler;    // present exactly when the transform reads the texel
  TexelTransform transform;

  // The vertices of triangle k, in the order that keeps its winding.
  void Triangle(UINT k, SetupVertex (&vertices)[3]) const;
};

// None when the draw's pixels need the general path's per-pixel combiner (a diffuse colour that
// varies, a modulation by other than 0 or 255).
std::optional<FastDraw> PrepareFastDraw(const DrawPlan& plan, const DrawCall& call,
                                        D3DFORMAT target_format);

// The fast paths, in the order DrawTriangles tries them. Each draws the whole draw, or returns
// false before anything is written.

// fast/rect_draw.cpp: two triangles that make a screen-aligned rectangle (fast/rect_detect.h): a
// flat fill when no texel is read; a separable blit when s depends on x alone and t on y alone
// (each distinct texel row expanded once through the column runs, then copied to the rows below
// that sample the same texel row); otherwise one stepped span per row. False when the draw does
// not make a rectangle or no exact way of shading it applies. A rectangle that covers the whole
// target drops the target's pending clear instead of writing it, and is remembered in memo; drawn
// again while the target still holds what it wrote, it writes nothing.
bool DrawScreenRect(const FastDraw& draw, Surface& target, CoveringDrawMemo& memo);

// fast/stepped_triangles.cpp: triangles in general, traversed by RowSpanStepper (raster/walk.h)
// and shaded with exact whole-unit texture steps (fast/stepped_span.h). False when some drawn
// triangle's texture coordinates do not step by whole units along a row.
bool DrawSteppedTriangles(const FastDraw& draw, Surface& target);

// Draws a planned draw by the first fast path that takes it, or by the general path. memo is the
// device's last covering draw.
void DrawTriangles(const DrawPlan& plan, const DrawCall& call, Surface& target,
                   CoveringDrawMemo& memo);

}  // namespace quorvale::d3d8
