/*
 * Creates a small windowed device through the ordinary Direct3D 8 calls, giving null if either
 * step fails.
 */
#include "tests/support/headless_device.h"

#include <cstring>

namespace quorvale::testing {

IDirect3DDevice8* CreateHeadlessDevice() {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (d3d == nullptr) return nullptr;
  D3DPRESENT_PARAMETERS params;
  std::memset(&params, 0, sizeof params);
  params.BackBufferWidth = 16;
  params.BackBufferHeight = 16;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.Windowed = TRUE;
  IDirect3DDevice8* device = nullptr;
  if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, kHeadlessWindow,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device))) {
    // A failed call gives null, whatever it left in the pointer.
    device = nullptr;
  }
  // Drops the local reference on success and failure alike; only the device's reference passes to
  // the caller.
  d3d->Release();
  return device;
}

}  // namespace quorvale::testing
