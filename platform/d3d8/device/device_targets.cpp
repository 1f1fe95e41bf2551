// What the device draws into and samples from: render target, depth buffer, textures.
#include "platform/common/failure_injection.h"
#include "platform/d3d8/device/device.h"

namespace quorvale::d3d8 {
namespace {

// The platform object behind a public pointer, if it belongs to device.
Surface* OwnSurface(IDirect3DSurface8* surface, const Device* device) {
  // Null comes back both for a null pointer and for another device's surface, so a caller that
  // accepts null must look at the public pointer to tell the two apart.
  auto* own = static_cast<Surface*>(surface);
  return own != nullptr && own->OwnerDevice() == device ? own : nullptr;
}

Texture* OwnTexture(IDirect3DBaseTexture8* texture, const Device* device) {
  // The type is asked before the downcast, since a base texture pointer may also stand for a cube
  // or volume texture.
  if (texture == nullptr || texture->GetType() != D3DRTYPE_TEXTURE) return nullptr;
  auto* own = static_cast<Texture*>(static_cast<IDirect3DTexture8*>(texture));
  return own->OwnerDevice() == device ? own : nullptr;
}

// A depth buffer must cover the whole target it is used with.
bool DepthFits(const Surface* depth, const Surface& target) {
  // No depth buffer fits every target, and a larger one is fine: 1024x768 serves a 640x480 target,
  // 640x400 does not.
  return depth == nullptr ||
         (depth->IsDepthStencil() && depth->Desc().Width >= target.Desc().Width &&
          depth->Desc().Height >= target.Desc().Height);
}

}  // namespace

// Everything is checked before anything is bound, so a refused call leaves the old target, depth
// buffer and viewport together. A null target is refused; Clear and SetViewport use render_target_
// without a null check.
HRESULT Device::SetRenderTarget(IDirect3DSurface8* pRenderTarget, IDirect3DSurface8* pNewZStencil) {
  Surface* target = OwnSurface(pRenderTarget, this);
  Surface* depth = OwnSurface(pNewZStencil, this);
  if (target == nullptr || !target->IsRenderTarget()) return D3DERR_INVALIDCALL;
  // A null pNewZStencil detaches the depth buffer; a non-null one that came back null belongs to
  // another device.
  if ((pNewZStencil != nullptr && depth == nullptr) || !DepthFits(depth, *target)) {
    return D3DERR_INVALIDCALL;
  }
  render_target_ = Ref<Surface>(target);
  depth_stencil_ = Ref<Surface>(depth);
  // A viewport kept from a larger target could reach past the edges of this one.
  state_.viewport = FullViewport(target->Desc().Width, target->Desc().Height);
  return S_OK;
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** ppRenderTarget) {
  if (ppRenderTarget == nullptr) return D3DERR_INVALIDCALL;
  *ppRenderTarget = nullptr;
  // Comes after the output is cleared, so an injected failure also leaves the caller with null.
  if (HRESULT injected; platform::FailureInjected("IDirect3DDevice8::GetRenderTarget", injected))
    return injected;
  render_target_.CopyTo(ppRenderTarget);
  return S_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) {
  if (ppZStencilSurface == nullptr) return D3DERR_INVALIDCALL;
  *ppZStencilSurface = nullptr;
  // Having no depth buffer is a legal state, reached by SetRenderTarget with a null one, so it
  // gets its own code.
  if (!depth_stencil_) return D3DERR_NOTFOUND;
  depth_stencil_.CopyTo(ppZStencilSurface);
  return S_OK;
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) {
  Texture* texture = OwnTexture(pTexture, this);
  // A null pTexture empties the stage; only a non-null one that is not this device's own is an
  // error.
  if (Stage >= kTextureStages || (pTexture != nullptr && texture == nullptr)) {
    return D3DERR_INVALIDCALL;
  }
  textures_[Stage] = Ref<Texture>(texture);
  return S_OK;
}

HRESULT Device::GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) {
  if (ppTexture == nullptr) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (Stage >= kTextureStages) return D3DERR_INVALIDCALL;
  textures_[Stage].CopyTo(ppTexture);
  return S_OK;
}

}  // namespace quorvale::d3d8
