/*
 * Decides whether a texture request can be met, using only its arguments and the adapter profile,
 * and allocates nothing. One failed condition refuses the whole request.
 */
#include "platform/d3d8/objects/texture_request.h"

#include <algorithm>

#include "platform/d3d8/objects/adapter.h"

namespace quorvale::platform {
namespace {

// Subtracting 1 flips the lowest set bit and those below it: 8 & 7 is 0, but 6 & 5 is 4.
bool IsPowerOfTwo(UINT value) { return value != 0 && (value & (value - 1)) == 0; }

bool ValidPool(D3DPOOL pool) {
  return pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED || pool == D3DPOOL_SYSTEMMEM;
}

bool ValidSize(UINT width, UINT height, const seams::AdapterProfile& profile) {
  const UINT limit = MaxTextureEdge(profile);
  if (width == 0 || height == 0 || width > limit || height > limit) return false;
  return !profile.pow2_textures_only || (IsPowerOfTwo(width) && IsPowerOfTwo(height));
}

// Render targets live in device memory only.
bool ValidUsage(DWORD usage, D3DPOOL pool) {
  // Usage is compared whole, so a render target flag combined with another is refused.
  if (usage == 0) return true;
  return usage == D3DUSAGE_RENDERTARGET && pool == D3DPOOL_DEFAULT;
}

}  // namespace

UINT FullChainLevels(UINT width, UINT height) {
  UINT levels = 1;
  // The longer edge sets the count: 256 x 64 gives 9, and 5 x 3 gives 3 (5, 2, 1).
  for (UINT edge = std::max(width, height); edge > 1; edge /= 2) ++levels;
  return levels;
}

HRESULT CheckTextureRequest(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                            D3DPOOL pool, const seams::AdapterProfile& profile) {
  if (format != D3DFMT_A8R8G8B8 || !ValidPool(pool) || !ValidUsage(usage, pool) ||
      !ValidSize(width, height, profile) || levels > FullChainLevels(width, height)) {
    return D3DERR_INVALIDCALL;
  }
  return S_OK;
}

}  // namespace quorvale::platform
