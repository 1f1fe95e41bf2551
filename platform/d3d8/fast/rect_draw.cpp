// The screen-aligned rectangle fast path: fill, separable blit or stepped rows, or nothing for a
// covering draw repeated (see cascade.h).

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/d3d8/fast/cascade.h"
#include "platform/d3d8/fast/column_runs.h"
#include "platform/d3d8/fast/covering_draw_memo.h"
#include "platform/d3d8/fast/rect_detect.h"
#include "platform/d3d8/fast/stepped_span.h"
#include "platform/d3d8/objects/clear.h"

namespace quorvale::d3d8 {
namespace {

bool Empty(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Separable(const ScreenRect& rect) { return rect.s.b == 0 && rect.t.a == 0; }

// Rows first .. first + count - 1 are copies of row first: made by doubling the copied block when
// whole rows lie one after another in memory, so that a magnification by k costs about log2(k)
// copies per texel row instead of k - 1.
void CopyRowDown(PixelBuffer& target, const PixelRect& area, int first, int count) {
  const auto width = static_cast<std::size_t>(area.right - area.left);
  const std::uint32_t* source = target.Row(first) + area.left;
  if (area.left != 0 || area.right != target.width) {
    for (int k = 1; k < count; ++k) {
      std::memcpy(target.Row(first + k) + area.left, source, width * sizeof(std::uint32_t));
    }
    return;
  }
  for (int done = 1; done < count;) {
    const int rows = std::min(done, count - done);
    std::memcpy(target.Row(first + done), source, rows * width * sizeof(std::uint32_t));
    done += rows;
  }
}

void BlitSeparable(const ScreenRect& rect, const ColumnRuns& columns, const Sampler& sampler,
                   TexelTransform transform, PixelBuffer& target) {
  const PixelRect& area = rect.covered;
  const PixelBuffer& level = *sampler.level;
  int y = area.top;
  int group = area.top;  // the first row of the rows that take the current texel row
  int previous = -1;
  WalkPlaneLine(rect.t, area.left, area.top, true, area.bottom - area.top, [&](std::int64_t value) {
    const int texel_row = AddressTexelQuick(sampler.v, value >> kTexelFractionBits, level.height);
    if (texel_row != previous) {
      CopyRowDown(target, area, group, y - group);
      ExpandRuns(target.Row(y) + area.left, level.Row(texel_row), columns, transform);
      group = y;
      previous = texel_row;
    }
    ++y;
  });
  CopyRowDown(target, area, group, y - group);
}

void ShadeRows(const ScreenRect& rect, const Sampler& sampler, TexelTransform transform,
               PixelBuffer& target) {
  const PixelRect& area = rect.covered;
  RowCoordinates s(rect.s, area.top);
  RowCoordinates t(rect.t, area.top);
  const SteppedSpanShader shader(sampler, transform, s.Step(), t.Step());
  for (int y = area.top; y < area.bottom; ++y, s.NextRow(), t.NextRow()) {
    shader.Shade(target.Row(y) + area.left, area.right - area.left, s.At(area.left),
                 t.At(area.left));
  }
}

PixelBuffer& TargetPixels(Surface& target, const PixelRect& covered) {
  return covered == target.Extent() ? target.PixelsToOverwrite() : target.PixelsToWrite();
}

// Fills, blits or shades the rectangle; false before anything is written when no exact way
// applies.
bool DrawRect(const FastDraw& draw, const ScreenRect& rect, Surface& target) {
  const PixelRect& area = rect.covered;
  if (!draw.sampler || Empty(area)) {
    NoteDrawPath(seams::DrawPath::kRectFill);
    if (!Empty(area)) FillRect(TargetPixels(target, area), area, {draw.transform.set, ~0u});
    return true;
  }
  if (Separable(rect)) {
    const ColumnRuns columns = RunsOfColumns(rect.s, area.left, area.right, area.top,
                                             draw.sampler->u, draw.sampler->level->width);
    NoteDrawPath(seams::DrawPath::kRectBlit);
    BlitSeparable(rect, columns, *draw.sampler, draw.transform, TargetPixels(target, area));
    return true;
  }
  if (!RowCoordinates::Exact(rect.s) || !RowCoordinates::Exact(rect.t)) return false;
  NoteDrawPath(seams::DrawPath::kRectRows);
  ShadeRows(rect, *draw.sampler, draw.transform, TargetPixels(target, area));
  return true;
}

}  // namespace

bool DrawScreenRect(const FastDraw& draw, Surface& target, CoveringDrawMemo& memo) {
  SetupVertex first[3];
  SetupVertex second[3];
  draw.Triangle(0, first);
  draw.Triangle(1, second);
  const std::optional<ScreenRect> rect =
      FindScreenRect(first, second, draw.plan->cull, draw.texels, draw.plan->clip);
  if (!rect) return false;
  const bool covering = rect->covered == target.Extent();
  if (covering && memo.Repeats(*draw.plan, *draw.call, target)) {
    NoteDrawPath(seams::DrawPath::kRepeated);
    target.KeepStoredPixels();
    return true;
  }
  if (!DrawRect(draw, *rect, target)) return false;
  if (covering) memo.Remember(*draw.plan, *draw.call, target);
  return true;
}

}  // namespace quorvale::d3d8
