// Inexact interpolation on demand (seams/draw_path_seam.h): the exact texture coordinate of a
// pixel, taken as the 32-bit float a device would hold, moved a few units in the last place, and
// sampled as that float. Only the general path applies it; while it is on, draws take that path.
#pragma once

#include <cstdint>

#include "platform/d3d8/raster/exact_math.h"
#include "platform/seams/draw_path_seam.h"

namespace quorvale::platform {

// The nudge in force, or null when interpolation is exact.
const seams::TexCoordNudge* ActiveTexCoordNudge();

// The texel index, before addressing, of a coordinate in texel units of a size-texel edge
// (kTexelFractionBits fraction bits) once its float value is moved by ulps units in the last place.
std::int64_t NudgedTexel(Int128 fixed_coordinate, int size, int ulps);

}  // namespace quorvale::platform
