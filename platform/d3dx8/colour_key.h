// The colour key: texels of exactly that colour become transparent black.
#pragma once

#include <d3d8.h>

#include "platform/d3dx8/picture.h"

namespace quorvale::d3dx8 {

// key is a full A8R8G8B8 colour, usually opaque; 0 means no key.
void ApplyColourKey(Picture& picture, D3DCOLOR key);

}  // namespace quorvale::d3dx8
