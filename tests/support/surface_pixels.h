// What a surface holds, read with LockRect into the tests' picture type.
#pragma once

#include <d3d8.h>

#include "tests/support/pixels.h"

namespace quorvale::testing {

// Empty for a null surface or one that cannot be read.
Pixels ReadSurface(IDirect3DSurface8* surface);

}  // namespace quorvale::testing
