// What the one adapter reports: its capabilities and the formats it supports, from the profile.
#pragma once

#include <d3d8.h>

#include "platform/seams/adapter_seam.h"

namespace quorvale::platform {

// The largest texture or target edge the device stores, whatever a profile claims; it bounds
// the rasteriser's arithmetic (see raster_setup.h).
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

}  // namespace quorvale::platform
