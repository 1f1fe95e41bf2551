// The one adapter: the profile in force (the seam sets it), what it reports (capabilities and
// formats), and which requests it accepts: the textures CreateTexture makes and the swap chains
// CreateDevice and Reset build.
#pragma once

#include <d3d8.h>

#include "platform/seams/adapter_seam.h"

namespace quorvale::d3d8 {

// The profile in force, and the record of CreateDevice attempts the seam reads back.
const seams::AdapterProfile& CurrentAdapterProfile();
void RecordCreateAttempt(const seams::CreateAttempt& attempt);

// The largest texture or target edge the device stores, whatever a profile claims; it bounds
// the rasteriser's arithmetic (see exact/setup.h).
constexpr UINT kMaxSurfaceEdge = 8192;

inline bool IsDeviceType(D3DDEVTYPE type) {
  return type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF;
}

// HAL and REF are the same software device, so they report the same record.
D3DCAPS8 AdapterCaps(D3DDEVTYPE type, const seams::AdapterProfile& profile);

// The largest texture edge the profile allows, within what the device stores.
UINT MaxTextureEdge(const seams::AdapterProfile& profile);

// S_OK when a resource of check_format with usage can be made on the X8R8G8B8 display.
HRESULT CheckFormat(D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                    D3DRESOURCETYPE resource_type, D3DFORMAT check_format,
                    const seams::AdapterProfile& profile);

// The textures CreateTexture makes: A8R8G8B8, plain or render target, within the size rules.

// Levels of a full chain, halving each edge (never below 1) down to 1 x 1.
UINT FullChainLevels(UINT width, UINT height);

// S_OK, or D3DERR_INVALIDCALL for a texture the device does not make. Levels 0 means a full chain.
HRESULT CheckTextureRequest(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                            D3DPOOL pool, const seams::AdapterProfile& profile);

// The presentation parameters the device accepts, resolved into what it builds from them.
struct SwapChainDesc {
  UINT width = 0;
  UINT height = 0;
  D3DFORMAT back_buffer_format = D3DFMT_UNKNOWN;
  D3DFORMAT depth_format = D3DFMT_UNKNOWN;  // UNKNOWN: no automatic depth buffer
  HWND window = nullptr;                    // where Present shows the back buffer
};

// Windowed, one back buffer, no multisampling. INVALIDCALL for malformed parameters,
// NOTAVAILABLE for what this device cannot do (full screen, multisampling). On success writes the
// resolved values back (the back buffer format for UNKNOWN, one back buffer), as the platform does.
HRESULT ResolveSwapChain(D3DPRESENT_PARAMETERS& params, HWND focus_window,
                         const seams::AdapterProfile& profile, SwapChainDesc& desc);

}  // namespace quorvale::d3d8
