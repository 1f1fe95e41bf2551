#include "tools/conformance/read_back.h"

namespace quorvale::conformance {

// Render targets in device memory cannot be locked; a copy into an image surface can.
bool ReadBack(IDirect3DDevice8* device, IDirect3DSurface8* surface, Pixels& pixels) {
  D3DSURFACE_DESC desc;
  if (FAILED(surface->GetDesc(&desc))) return false;
  pixels.width = desc.Width;
  pixels.height = desc.Height;
  IDirect3DSurface8* copy = nullptr;
  if (FAILED(device->CreateImageSurface(desc.Width, desc.Height, desc.Format, &copy))) return false;
  bool read = false;
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(device->CopyRects(surface, nullptr, 0, copy, nullptr)) &&
      SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    CopyLocked(locked, pixels);
    copy->UnlockRect();
    read = true;
  }
  copy->Release();
  return read;
}

}  // namespace quorvale::conformance
