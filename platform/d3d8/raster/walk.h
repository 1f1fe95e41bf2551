// Triangle traversal: which pixel centres of each row a set-up triangle covers, within a clip
// rectangle. Rows are solved exactly from the edge functions, so a row costs three divisions
// whatever its length.
#pragma once

#include <algorithm>

#include "platform/d3d8/objects/pixels.h"
#include "platform/d3d8/raster/setup.h"

namespace quorvale::platform {

// The covered run [begin, end) of row y within clip; false when the row covers nothing.
bool RowSpan(const TriangleSetup& triangle, int y, const PixelRect& clip, int& begin, int& end);

// Calls shade_span(y, begin, end) for every covered run, top row first.
template <class ShadeSpan>
void WalkTriangle(const TriangleSetup& triangle, const PixelRect& clip, ShadeSpan&& shade_span) {
  const int top = std::max(triangle.first_row, clip.top);
  const int bottom = std::min(triangle.last_row, clip.bottom - 1);
  for (int y = top; y <= bottom; ++y) {
    int begin = 0;
    int end = 0;
    if (RowSpan(triangle, y, clip, begin, end)) shade_span(y, begin, end);
  }
}

}  // namespace quorvale::platform
