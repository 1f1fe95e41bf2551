/*
 * Walks the exact s plane along one pixel row, groups neighbouring pixels that address the same
 * texel, and replays those groups on the texel rows of a blit. RunsOfColumns does the addressing
 * and classifies the inner runs; ExpandRuns uses that classification to choose between filling run
 * by run and one contiguous loop. The expanders return the position after their last pixel, so the
 * first, inner and last runs chain without offsets being recomputed.
 */
#include "platform/d3d8/fast/column_runs.h"

#include <algorithm>
#include <cstddef>

#include "platform/d3d8/fast/stepped_span.h"

namespace quorvale::d3d8 {
namespace {

// The end runs are left out because the rectangle's edges may cut them short: lengths 3, 4, 4, 2
// give 4. With fewer than three runs there is no inner run, hence 0.
int UniformLength(const std::vector<TexelRun>& runs) {
  if (runs.size() < 3) return 0;
  const int length = runs[1].length;
  for (std::size_t k = 2; k + 1 < runs.size(); ++k) {
    if (runs[k].length != length) return 0;
  }
  return length;
}

// Only inner runs are compared, so a wrap from the last texel back to 0 between two of them gives
// false.
bool Consecutive(const std::vector<TexelRun>& runs) {
  for (std::size_t k = 2; k + 1 < runs.size(); ++k) {
    if (runs[k].texel != runs[k - 1].texel + 1) return false;
  }
  return runs.size() >= 3;
}

}  // namespace

ColumnRuns RunsOfColumns(const AttributePlane& s, int left, int right, int y, Addressing mode,
                         int size) {
  const int count = right - left;
  ColumnRuns columns;
  // One slot per pixel is the most runs possible, so stepping run forward stays inside the vector.
  // The first slot is written before the walk, so left must be less than right.
  columns.runs.resize(static_cast<std::size_t>(count));
  TexelRun* run = columns.runs.data();
  *run = {-1, 0};
  WalkPlaneLine(s, left, y, false, count, [&](std::int64_t value) {
    const int texel = AddressTexelQuick(mode, value >> kTexelFractionBits, size);
    // The zero length marks the first run as still unset, so the first pixel fills it instead of
    // opening a second one.
    if (run->texel != texel && run->length > 0) *++run = {texel, 0};
    run->texel = texel;
    ++run->length;
  });
  columns.runs.resize(static_cast<std::size_t>(run - columns.runs.data()) + 1);
  columns.uniform_length = UniformLength(columns.runs);
  columns.consecutive = columns.uniform_length != 0 && Consecutive(columns.runs);
  return columns;
}

namespace {

std::uint32_t* ExpandRun(std::uint32_t* out, const std::uint32_t* texel_row, TexelRun run,
                         TexelTransform transform) {
  return std::fill_n(out, run.length, transform.Apply(texel_row[run.texel]));
}

std::uint32_t* ExpandEach(std::uint32_t* out, const std::uint32_t* texel_row, const TexelRun* first,
                          const TexelRun* last, TexelTransform transform) {
  for (const TexelRun* run = first; run != last; ++run) {
    out = ExpandRun(out, texel_row, *run, transform);
  }
  return out;
}

// count texels from texels[0] on, each kLength times: over contiguous texels the compiler
// vectorises this as it would the plain magnification loop.
template <int kLength>
std::uint32_t* ExpandContiguous(std::uint32_t* out, const std::uint32_t* texels, int count,
                                TexelTransform transform) {
  for (int i = 0; i < count; ++i) {
    std::fill_n(out + static_cast<std::ptrdiff_t>(i) * kLength, kLength,
                transform.Apply(texels[i]));
  }
  return out + static_cast<std::ptrdiff_t>(count) * kLength;
}

// The inner runs of an integer magnification by length over consecutive texels; the usual
// factors have loops of their own.
std::uint32_t* ExpandMagnified(std::uint32_t* out, const std::uint32_t* texels, int count,
                               int length, TexelTransform transform) {
  switch (length) {
    case 1:
      return ExpandContiguous<1>(out, texels, count, transform);
    case 2:
      return ExpandContiguous<2>(out, texels, count, transform);
    case 4:
      return ExpandContiguous<4>(out, texels, count, transform);
    case 8:
      return ExpandContiguous<8>(out, texels, count, transform);
    default:
      break;
  }
  for (int i = 0; i < count; ++i) out = std::fill_n(out, length, transform.Apply(texels[i]));
  return out;
}

}  // namespace

void ExpandRuns(std::uint32_t* out, const std::uint32_t* texel_row, const ColumnRuns& columns,
                TexelTransform transform) {
  const std::vector<TexelRun>& runs = columns.runs;
  if (!columns.consecutive) {
    ExpandEach(out, texel_row, runs.data(), runs.data() + runs.size(), transform);
    return;
  }
  // Consecutive implies at least three runs, so inner is at least 1. Runs (5,3), (6,4), (7,4),
  // (8,2) fill three pixels, expand two texels from texel 6 by four, then fill two.
  const auto inner = static_cast<int>(runs.size()) - 2;
  out = ExpandRun(out, texel_row, runs.front(), transform);
  out = ExpandMagnified(out, texel_row + runs[1].texel, inner, columns.uniform_length, transform);
  ExpandRun(out, texel_row, runs.back(), transform);
}

}  // namespace quorvale::d3d8
