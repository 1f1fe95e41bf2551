/*
 * Locks the render target itself and copies its rows out; no second surface is needed, so the
 * device goes unused.
 */
#include "tools/conformance/read_back.h"

namespace quorvale::conformance {

bool ReadBack(IDirect3DDevice8*, IDirect3DSurface8* surface, Pixels& pixels) {
  D3DSURFACE_DESC desc;
  if (FAILED(surface->GetDesc(&desc))) return false;
  pixels.width = desc.Width;
  pixels.height = desc.Height;
  D3DLOCKED_RECT locked;
  if (FAILED(surface->LockRect(&locked, nullptr, 0))) return false;
  CopyLocked(locked, pixels);
  surface->UnlockRect();
  return true;
}

}  // namespace quorvale::conformance
