// A render target's pixels, read the way each device allows: the stand-in locks render targets,
// a real Direct3D 8 device copies them into a system-memory surface first.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <vector>

namespace quorvale::conformance {

struct Pixels {
  UINT width = 0;
  UINT height = 0;
  std::vector<std::uint32_t> texels;  // row by row, top row first
};

// False if the surface could not be read.
bool ReadBack(IDirect3DDevice8* device, IDirect3DSurface8* surface, Pixels& pixels);

// Copies the locked rows into pixels.
void CopyLocked(const D3DLOCKED_RECT& locked, Pixels& pixels);

}  // namespace quorvale::conformance
