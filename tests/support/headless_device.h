// A device for tests and tools that need one but never look at what it shows: the window handle
// has no presentation target, so Present is headless.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace quorvale::testing {

inline HWND const kHeadlessWindow = reinterpret_cast<HWND>(std::uintptr_t{0xD3D});

// A windowed 16 x 16 HAL device on the current adapter profile, or null. The caller owns the one
// reference; the device keeps its Direct3D object alive.
IDirect3DDevice8* CreateHeadlessDevice();

}  // namespace quorvale::testing
