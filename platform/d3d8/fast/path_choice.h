// Whether the device may take its fast paths, or must use the general rasteriser and clear at
// once; and a note of which path each draw took (see seams/draw_path_seam.h).
#pragma once

#include "platform/seams/draw_path_seam.h"

namespace quorvale::platform {

bool GeneralPathOnly();
void NoteDrawPath(seams::DrawPath path);

}  // namespace quorvale::platform
