/*
 * Ties the lifetime of a chain of level surfaces to one texture. A level forwards its public
 * reference calls to the texture, while its own count keeps the single reference the texture gives
 * back on destruction. The device pointer is not counted, so whichever side goes first has to tell
 * the other.
 */
#include "platform/d3d8/objects/texture.h"

#include <new>

#include "platform/common/failure_injection.h"
#include "platform/d3d8/objects/add_ref.h"

namespace quorvale::d3d8 {

Texture::Texture(OwningDevice* device, DWORD usage, D3DPOOL pool)
    : device_(device), usage_(usage), pool_(pool) {}

Texture::~Texture() {
  // Release would be forwarded back to this texture, already being destroyed; DropOwnership
  // reaches the level's own count instead.
  for (Surface* level : levels_) level->DropOwnership();
  if (device_ != nullptr) device_->ForgetTexture(this);
}

bool Texture::AddLevel(UINT width, UINT height) {
  std::optional<PixelBuffer> pixels =
      AllocatePixels(static_cast<int>(width), static_cast<int>(height));
  if (!pixels) return false;
  const D3DSURFACE_DESC desc = SurfaceDesc(D3DFMT_A8R8G8B8, usage_, pool_, width, height);
  try {
    // Room is reserved before the level exists, so push_back cannot throw and leak it.
    levels_.reserve(levels_.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The level takes no reference to its container, which would otherwise never reach zero. After a
  // failure the earlier levels stay, for the destructor to drop.
  Surface* level = MakeObject<Surface>(this, device_, desc, std::move(*pixels));
  if (level == nullptr) return false;
  levels_.push_back(level);
  return true;
}

void Texture::Orphan() {
  device_ = nullptr;
  // Levels hold their own copy of the device pointer, so each must be cleared too.
  for (Surface* level : levels_) level->Orphan();
}

HRESULT Texture::GetDevice(IDirect3DDevice8** ppDevice) {
  if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
  *ppDevice = nullptr;
  if (device_ == nullptr) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *ppDevice = device_;
  return S_OK;
}

HRESULT Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
  if (pDesc == nullptr || Level >= levels_.size()) return D3DERR_INVALIDCALL;
  *pDesc = levels_[Level]->Desc();
  return S_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT Level, IDirect3DSurface8** ppSurfaceLevel) {
  if (ppSurfaceLevel == nullptr) return D3DERR_INVALIDCALL;
  *ppSurfaceLevel = nullptr;
  if (HRESULT injected; platform::FailureInjected("IDirect3DTexture8::GetSurfaceLevel", injected))
    return injected;
  if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
  // This raises the texture's count, not the level's, so the caller's later Release balances it
  // there.
  levels_[Level]->AddRef();
  *ppSurfaceLevel = levels_[Level];
  return S_OK;
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD) {
  if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[Level]->LockPixels(pLockedRect, pRect);
}

HRESULT Texture::UnlockRect(UINT Level) {
  if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[Level]->UnlockRect();
}

}  // namespace quorvale::d3d8
