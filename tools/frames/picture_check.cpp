#include "tools/frames/picture_check.h"

#include <d3dx8.h>

namespace quorvale::frames {

std::string PictureLoadFailure(IDirect3DDevice8* device, const std::string& path) {
  // The program's own request, so that what passes here also passes there.
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = D3DXCreateTextureFromFileExA(
      device, path.c_str(), 0, 0, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
      D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &texture);
  if (texture != nullptr) texture->Release();
  return FAILED(hr) ? LoaderReason(hr) : std::string();
}

std::string LoaderReason(HRESULT hr) {
  char reason[256] = "unknown reason";
  D3DXGetErrorStringA(hr, reason, sizeof(reason));
  return reason;
}

}  // namespace quorvale::frames
