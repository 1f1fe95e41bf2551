// A texture made through the device's public interface and filled with a mipmap chain.
#pragma once

#include <d3d8.h>

#include <vector>

#include "platform/d3dx8/adopted_ref.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"

namespace quorvale::d3dx8 {

// chain holds at least one picture, each level half the one above.
LoadStatus CreateFilledTexture(IDirect3DDevice8& device, const std::vector<Picture>& chain,
                               DWORD usage, D3DPOOL pool, AdoptedRef<IDirect3DTexture8>& texture);

}  // namespace quorvale::d3dx8
