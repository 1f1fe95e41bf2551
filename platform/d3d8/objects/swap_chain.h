// The presentation parameters the device accepts, resolved into what it builds from them.
#pragma once

#include <d3d8.h>

#include "platform/seams/adapter_seam.h"

namespace quorvale::platform {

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

}  // namespace quorvale::platform
