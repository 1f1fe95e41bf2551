// Asks the program's loader about the picture at the path the user gave when that path holds no
// regular file, so that the failure names the user's folder, not the private one the program
// loads from. The loader then fails before it decodes anything, so a picture is decoded once.
#pragma once

#include <d3d8.h>

#include <string>

namespace quorvale::frames {

// Empty when the path holds a regular file; otherwise the loader's own reason.
std::string PictureOpenFailure(IDirect3DDevice8* device, const std::string& path);

// The loader's reason for hr, as D3DXGetErrorStringA gives it, however long.
std::string LoaderReason(HRESULT hr);

}  // namespace quorvale::frames
