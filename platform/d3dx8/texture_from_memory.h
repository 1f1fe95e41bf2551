// Everything the loader does once the file is in memory: check, decode, key, size, scale, mipmap
// chain and texture. The fuzz target enters here.
#pragma once

#include <d3dx8.h>

#include "platform/d3dx8/adopted_ref.h"
#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture_sink.h"

namespace quorvale::d3dx8 {

// May throw std::bad_alloc; info, when given, describes the file's picture.
LoadStatus TextureFromMemory(IDirect3DDevice8& device, Bytes file, const TextureRequest& request,
                             D3DXIMAGE_INFO* info, AdoptedRef<IDirect3DTexture8>& texture);

}  // namespace quorvale::d3dx8
