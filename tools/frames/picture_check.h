// Asks the program's loader about the picture at the path the user gave, before the program loads
// it through the private folder: a failure then names the user's folder, not the private one.
#pragma once

#include <d3d8.h>

#include <string>

namespace quorvale::frames {

// Empty when the loader reads the picture; otherwise the loader's own reason.
std::string PictureLoadFailure(IDirect3DDevice8* device, const std::string& path);

// The loader's reason for hr, as D3DXGetErrorStringA gives it.
std::string LoaderReason(HRESULT hr);

}  // namespace quorvale::frames
