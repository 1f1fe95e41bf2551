// Which textures CreateTexture makes: A8R8G8B8, plain or render target, within the adapter's
// size rules.
#pragma once

#include <d3d8.h>

#include "platform/seams/adapter_seam.h"

namespace quorvale::platform {

// Levels of a full chain, halving each edge (never below 1) down to 1 x 1.
UINT FullChainLevels(UINT width, UINT height);

// S_OK, or D3DERR_INVALIDCALL for a texture the device does not make. Levels 0 means a full chain.
HRESULT CheckTextureRequest(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                            D3DPOOL pool, const seams::AdapterProfile& profile);

}  // namespace quorvale::platform
