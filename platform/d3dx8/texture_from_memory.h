// Everything the loader does once the file is in memory: decode, key, size, scale, mipmap chain
// and texture. The fuzz target enters here.
#pragma once

#include <d3dx8.h>

#include "platform/d3dx8/adopted_ref.h"
#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"

namespace quorvale::d3dx8 {

struct TextureRequest {
  UINT width = 0;  // 0 or D3DX_DEFAULT: the picture's own
  UINT height = 0;
  UINT mip_levels = 0;  // 0 or D3DX_DEFAULT: the full chain
  DWORD usage = 0;
  D3DFORMAT format = D3DFMT_A8R8G8B8;
  D3DPOOL pool = D3DPOOL_MANAGED;
  D3DCOLOR colour_key = 0;  // 0: none
};

// May throw std::bad_alloc; info, when given, describes the file's picture.
LoadStatus TextureFromMemory(IDirect3DDevice8& device, Bytes file, const TextureRequest& request,
                             D3DXIMAGE_INFO* info, AdoptedRef<IDirect3DTexture8>& texture);

}  // namespace quorvale::d3dx8
