// The device's path switch and its record: whether a test asked for the general path only (no
// fast path, no deferred clear), and which path the last draw took. Both the clears and the
// fast-path cascade read the switch, so it belongs to neither.
#pragma once

#include "platform/seams/draw_path_seam.h"

namespace quorvale::d3d8 {

// Whether the device must use the general rasteriser and clear at once (the seam's switch).
bool GeneralPathOnly();
void NoteDrawPath(seams::DrawPath path);

}  // namespace quorvale::d3d8
