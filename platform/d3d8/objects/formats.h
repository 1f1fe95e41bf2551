// What the device knows of each format it stores: every one is kept as 32 bits a pixel.
#pragma once

#include <d3d8.h>

namespace quorvale::platform {

inline bool IsColourFormat(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

inline bool IsDepthFormat(D3DFORMAT format) {
  return format == D3DFMT_D24S8 || format == D3DFMT_D16;
}

inline bool HasStencil(D3DFORMAT format) { return format == D3DFMT_D24S8; }

// The size a surface of this format reports, as the platform stores it.
inline UINT BytesPerPixel(D3DFORMAT format) { return format == D3DFMT_D16 ? 2 : 4; }

// What a colour write leaves in a pixel of this format: an X8 byte always reads as opaque.
inline DWORD StoredColour(D3DFORMAT format, DWORD argb) {
  return format == D3DFMT_X8R8G8B8 ? (argb | 0xFF000000u) : argb;
}

}  // namespace quorvale::platform
