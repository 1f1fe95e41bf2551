#include "platform/d3d8/fast/cascade.h"

#include <new>

#include "platform/d3d8/fast/fast_draw.h"
#include "platform/d3d8/fast/path_choice.h"
#include "platform/d3d8/fast/rect_draw.h"
#include "platform/d3d8/fast/stepped_triangles.h"
#include "platform/d3d8/raster/sampling.h"
#include "platform/d3d8/raster/span.h"

namespace quorvale::platform {
namespace {

// The screen-aligned rectangle first, as the cheapest; then stepped triangles. Without memory
// for a path's tables the general path, which needs none, draws instead.
bool DrawByFastPath(const DrawPlan& plan, const DrawCall& call, Surface& target) {
  try {
    const std::optional<FastDraw> draw = PrepareFastDraw(plan, call, target.Desc().Format);
    if (!draw) return false;
    if (call.count == 2 && DrawScreenRect(*draw, target)) return true;
    return DrawAffineTriangles(*draw, target);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void DrawTriangles(const DrawPlan& plan, const DrawCall& call, Surface& target) {
  // A nudge is only the general path's, so it takes every draw while one is set.
  const bool fast_allowed = !GeneralPathOnly() && ActiveTexCoordNudge() == nullptr;
  if (fast_allowed && DrawByFastPath(plan, call, target)) return;
  NoteDrawPath(seams::DrawPath::kGeneral);
  DrawGeneral(plan, call, target);
}

}  // namespace quorvale::platform
