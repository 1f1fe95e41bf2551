// The stepped triangles fast path (see cascade.h).

#include <algorithm>
#include <array>

#include "platform/d3d8/fast/cascade.h"
#include "platform/d3d8/fast/stepped_span.h"
#include "platform/d3d8/raster/walk.h"

namespace quorvale::d3d8 {
namespace {

// False means the triangle is not to be drawn; callers then skip it and never look at its
// coordinates.
bool SetUp(const FastDraw& draw, UINT k, TriangleSetup& setup) {
  SetupVertex vertices[3];
  draw.Triangle(k, vertices);
  return SetUpTriangle(vertices, draw.plan->cull, draw.texels, setup);
}

// Without a sampler there are no coordinates to step, so the s and t planes are not examined.
bool Steppable(const FastDraw& draw, const TriangleSetup& setup) {
  return !draw.sampler || (RowCoordinates::Exact(setup.s) && RowCoordinates::Exact(setup.t));
}

// With no texel to transform, each covered pixel is the transform's set value alone.
void FillSpans(const FastDraw& draw, RowSpanStepper& spans, int top, int bottom,
               PixelBuffer& target) {
  for (int y = top; y <= bottom; ++y, spans.NextRow()) {
    int begin = 0;
    int end = 0;
    if (spans.Span(begin, end))
      std::fill(target.Row(y) + begin, target.Row(y) + end, draw.transform.set);
  }
}

void ShadeSpans(const FastDraw& draw, const TriangleSetup& triangle, RowSpanStepper& spans, int top,
                int bottom, PixelBuffer& target) {
  RowCoordinates s(triangle.s, top);
  RowCoordinates t(triangle.t, top);
  const SteppedSpanShader shader(*draw.sampler, draw.transform, s.Step(), t.Step());
  // The three walkers start at top and must move together; stepping them in the loop header keeps
  // them aligned across rows that have no span.
  for (int y = top; y <= bottom; ++y, spans.NextRow(), s.NextRow(), t.NextRow()) {
    int begin = 0;
    int end = 0;
    // At needs a covered pixel and Shade needs a positive count, so both are called only once Span
    // has reported a run.
    if (spans.Span(begin, end))
      shader.Shade(target.Row(y) + begin, end - begin, s.At(begin), t.At(begin));
  }
}

void DrawTriangle(const FastDraw& draw, const TriangleSetup& triangle, PixelBuffer& target) {
  const PixelRect& clip = draw.plan->clip;
  const int top = std::max(triangle.first_row, clip.top);
  // last_row is inclusive but clip.bottom is exclusive: with last_row 20 and clip.bottom 16, the
  // last row drawn is 15.
  const int bottom = std::min(triangle.last_row, clip.bottom - 1);
  if (top > bottom) return;
  RowSpanStepper spans(triangle, top, clip);
  if (draw.sampler) {
    ShadeSpans(draw, triangle, spans, top, bottom, target);
  } else {
    FillSpans(draw, spans, top, bottom, target);
  }
}

}  // namespace

// Small draws keep their set-up triangles between the check and the drawing; larger ones set
// each triangle up twice rather than hold them all.
constexpr UINT kKeptTriangles = 8;

// The first pass only sets up and checks; the target's pixels are not requested until every
// triangle has passed, so a refusal leaves the target untouched.
bool DrawSteppedTriangles(const FastDraw& draw, Surface& target) {
  std::array<TriangleSetup, kKeptTriangles> kept;
  std::array<bool, kKeptTriangles> drawn{};
  TriangleSetup setup;
  for (UINT k = 0; k < draw.call->count; ++k) {
    // In a draw of ten, triangles 0 to 7 keep their own slots, while 8 and 9 overwrite the shared
    // one and are set up again below.
    TriangleSetup& triangle = k < kKeptTriangles ? kept[k] : setup;
    const bool set_up = SetUp(draw, k, triangle);
    if (set_up && !Steppable(draw, triangle)) return false;
    if (k < kKeptTriangles) drawn[k] = set_up;
  }
  NoteDrawPath(seams::DrawPath::kTriangles);
  PixelBuffer& pixels = target.PixelsToWrite();
  for (UINT k = 0; k < draw.call->count; ++k) {
    if (k < kKeptTriangles) {
      if (drawn[k]) DrawTriangle(draw, kept[k], pixels);
    } else if (SetUp(draw, k, setup)) {
      DrawTriangle(draw, setup, pixels);
    }
  }
  return true;
}

}  // namespace quorvale::d3d8
