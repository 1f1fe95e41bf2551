#include "platform/d3dx8/texture_upload.h"

#include <cstring>
#include <string>

namespace quorvale::d3dx8 {

namespace {

std::string Describe(const Picture& level) {
  return std::to_string(level.width) + " x " + std::to_string(level.height);
}

LoadStatus CheckLevel(IDirect3DTexture8& texture, UINT index, const Picture& level) {
  D3DSURFACE_DESC desc{};
  const HRESULT hr = texture.GetLevelDesc(index, &desc);
  if (FAILED(hr)) return DeviceFailure(hr, "describe level " + std::to_string(index));
  if (desc.Width != level.width || desc.Height != level.height || desc.Format != D3DFMT_A8R8G8B8) {
    return DeviceFailure(D3DERR_INVALIDCALL,
                         "make level " + std::to_string(index) + " " + Describe(level));
  }
  return Loaded();
}

LoadStatus FillLevel(IDirect3DTexture8& texture, UINT index, const Picture& level) {
  D3DLOCKED_RECT locked{};
  const HRESULT hr = texture.LockRect(index, &locked, nullptr, 0);
  if (FAILED(hr)) return DeviceFailure(hr, "lock level " + std::to_string(index));
  const std::size_t row_bytes = static_cast<std::size_t>(level.width) * 4;
  auto* rows = static_cast<std::uint8_t*>(locked.pBits);
  for (std::uint32_t y = 0; y < level.height; ++y) {
    std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                level.texels.data() + static_cast<std::size_t>(y) * level.width, row_bytes);
  }
  texture.UnlockRect(index);
  return Loaded();
}

}  // namespace

LoadStatus CreateFilledTexture(IDirect3DDevice8& device, const std::vector<Picture>& chain,
                               DWORD usage, D3DPOOL pool, AdoptedRef<IDirect3DTexture8>& texture) {
  IDirect3DTexture8* created = nullptr;
  const auto levels = static_cast<UINT>(chain.size());
  const HRESULT hr = device.CreateTexture(chain.front().width, chain.front().height, levels, usage,
                                          D3DFMT_A8R8G8B8, pool, &created);
  if (FAILED(hr) || created == nullptr) {
    return DeviceFailure(
        FAILED(hr) ? hr : E_FAIL,
        "make a " + Describe(chain.front()) + " texture of " + std::to_string(levels) + " levels");
  }
  texture.reset(created);
  for (UINT index = 0; index < levels; ++index) {
    LoadStatus status = CheckLevel(*texture, index, chain[index]);
    if (status.ok()) status = FillLevel(*texture, index, chain[index]);
    if (!status.ok()) {
      texture.reset();
      return status;
    }
  }
  return Loaded();
}

}  // namespace quorvale::d3dx8
