// The window's map as the tests know it: its size, its period and its scale come from the one
// place that works them out, so that no test counts 128 texels, 96 steps or four times on its own.
#pragma once

#include "tools/frames/map_size.h"

namespace quorvale::testing {

using frames::kWindowMapSize;
using frames::kWindowPeriod;
using frames::kWindowScale;

}  // namespace quorvale::testing
