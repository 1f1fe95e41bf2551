#include "platform/d3d8/fast/column_runs.h"

#include "platform/d3d8/fast/stepped_span.h"

namespace quorvale::platform {
namespace {

int UniformLength(const std::vector<TexelRun>& runs) {
  if (runs.size() < 3) return 0;
  const int length = runs[1].length;
  for (std::size_t k = 2; k + 1 < runs.size(); ++k) {
    if (runs[k].length != length) return 0;
  }
  return length;
}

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
  columns.runs.resize(static_cast<std::size_t>(count));
  TexelRun* run = columns.runs.data();
  *run = {-1, 0};
  WalkLine(s, left, y, false, count, [&](std::int64_t value) {
    const int texel = AddressTexelQuick(mode, value >> kTexelFractionBits, size);
    if (run->texel != texel && run->length > 0) *++run = {texel, 0};
    run->texel = texel;
    ++run->length;
  });
  columns.runs.resize(static_cast<std::size_t>(run - columns.runs.data()) + 1);
  columns.uniform_length = UniformLength(columns.runs);
  columns.consecutive = columns.uniform_length != 0 && Consecutive(columns.runs);
  return columns;
}

}  // namespace quorvale::platform
