#include "tools/frames/picture_check.h"

#include <d3dx8.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace quorvale::frames {

namespace {
// Far beyond any path and its wording; only a loader that never stops filling would reach it.
constexpr std::size_t kLongestReason = 1 << 20;
}  // namespace

std::string PictureOpenFailure(IDirect3DDevice8* device, const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) return {};
  // The program's own request, so that what passes here also passes there.
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = D3DXCreateTextureFromFileExA(
      device, path.c_str(), 0, 0, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
      D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &texture);
  if (texture != nullptr) texture->Release();
  return FAILED(hr) ? LoaderReason(hr) : std::string();
}

// The text is cut to the buffer without a mark, so a text that fills it may have been cut.
std::string LoaderReason(HRESULT hr) {
  std::string reason(256, '\0');
  for (;;) {
    std::strcpy(reason.data(), "unknown reason");
    D3DXGetErrorStringA(hr, reason.data(), static_cast<UINT>(reason.size()));
    const std::size_t length = std::strlen(reason.c_str());
    if (length + 1 < reason.size() || reason.size() >= kLongestReason) {
      reason.resize(length);
      return reason;
    }
    reason.resize(reason.size() * 2);
  }
}

}  // namespace quorvale::frames
