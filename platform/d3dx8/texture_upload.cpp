/*
 * Creates a texture and gives access to its levels as rows of 32-bit texels. CreateEmptyTexture
 * checks the size and format of each level, and LockedLevel ties a lock to a scope.
 * FillLowerLevels then builds the chain downwards with pairs of such locks, so the top level must
 * hold its texels before it is called.
 */
#include "platform/d3dx8/texture_upload.h"

#include <string>

#include "platform/d3dx8/mip_chain.h"

namespace quorvale::d3dx8 {

namespace {

std::string Describe(TextureSize size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

TextureSize LevelSize(TextureSize top, UINT index) {
  // A long side goes on halving after the short one reaches 1: level 5 of 256 x 16 is 8 x 1, as 16
  // >> 5 would be 0.
  return {std::max<std::uint32_t>(top.width >> index, 1),
          std::max<std::uint32_t>(top.height >> index, 1)};
}

LoadStatus CheckLevel(IDirect3DTexture8& texture, UINT index, TextureSize size) {
  D3DSURFACE_DESC desc{};
  const HRESULT hr = texture.GetLevelDesc(index, &desc);
  if (FAILED(hr)) return DeviceFailure(hr, "describe level " + std::to_string(index));
  if (desc.Width != size.width || desc.Height != size.height || desc.Format != D3DFMT_A8R8G8B8) {
    return DeviceFailure(D3DERR_INVALIDCALL,
                         "make level " + std::to_string(index) + " " + Describe(size));
  }
  return Loaded();
}

}  // namespace

LoadStatus CreateEmptyTexture(IDirect3DDevice8& device, TextureSize size, std::uint32_t levels,
                              DWORD usage, D3DPOOL pool, AdoptedRef<IDirect3DTexture8>& texture) {
  IDirect3DTexture8* created = nullptr;
  const HRESULT hr =
      device.CreateTexture(size.width, size.height, levels, usage, D3DFMT_A8R8G8B8, pool, &created);
  // Success without a texture counts as failure too, and is reported as E_FAIL because hr holds no
  // error then.
  if (FAILED(hr) || created == nullptr) {
    return DeviceFailure(FAILED(hr) ? hr : E_FAIL, "make a " + Describe(size) + " texture of " +
                                                       std::to_string(levels) + " levels");
  }
  // Owned before the levels are checked, so that a mismatch can drop it through reset.
  texture.reset(created);
  for (UINT index = 0; index < levels; ++index) {
    const LoadStatus status = CheckLevel(*texture, index, LevelSize(size, index));
    if (!status.ok()) {
      texture.reset();
      return status;
    }
  }
  return Loaded();
}

// A constructor cannot return a status, so callers must test status() before using rows(), which
// stays default-made when the lock fails.
LockedLevel::LockedLevel(IDirect3DTexture8& texture, UINT index, DWORD flags)
    : texture_(texture), index_(index) {
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  HRESULT hr = texture.GetLevelDesc(index, &desc);
  if (SUCCEEDED(hr)) hr = texture.LockRect(index, &locked, nullptr, flags);
  if (FAILED(hr)) {
    status_ = DeviceFailure(hr, "lock level " + std::to_string(index));
    return;
  }
  // Pitch is in bytes and a texel takes four, so a pitch of 1024 is 256 texels. It may exceed the
  // width, so rows are stepped by pitch.
  rows_ = {static_cast<std::uint32_t*>(locked.pBits), static_cast<std::size_t>(locked.Pitch) / 4,
           desc.Width, desc.Height};
}

LockedLevel::~LockedLevel() {
  // A level that was never locked must not be unlocked.
  if (status_.ok()) texture_.UnlockRect(index_);
}

LoadStatus FillLowerLevels(IDirect3DTexture8& texture) {
  // Order matters, as each level is the source of the next. Both locks end with each turn, so the
  // level just written can be locked again for reading. A texture of one level skips the loop.
  for (UINT index = 1; index < texture.GetLevelCount(); ++index) {
    const LockedLevel above(texture, index - 1, D3DLOCK_READONLY);
    const LockedLevel below(texture, index, 0);
    if (!above.status().ok()) return above.status();
    if (!below.status().ok()) return below.status();
    const TexelRows rows = above.rows();
    HalfSizeInto({rows.first, rows.pitch, rows.width, rows.height}, below.rows());
  }
  return Loaded();
}

}  // namespace quorvale::d3dx8
