// A texture: a chain of level surfaces that live and die with it.
#pragma once

#include <d3d8.h>

#include <vector>

#include "platform/common/ref_counted.h"
#include "platform/d3d8/objects/owning_device.h"
#include "platform/d3d8/objects/surface.h"

namespace quorvale::d3d8 {

class Texture final : public platform::RefCounted<IDirect3DTexture8> {
 public:
  // Made by the device; it holds no reference to the device (see device.h).
  Texture(OwningDevice* device, DWORD usage, D3DPOOL pool);
  ~Texture() override;

  // Adds the next level, which must have memory for width x height pixels; false without memory.
  bool AddLevel(UINT width, UINT height);

  HRESULT GetDevice(IDirect3DDevice8** ppDevice) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
  HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
  HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface8** ppSurfaceLevel) override;
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                   DWORD Flags) override;
  HRESULT UnlockRect(UINT Level) override;

  OwningDevice* OwnerDevice() const { return device_; }
  D3DPOOL Pool() const { return pool_; }
  const Surface& Level(UINT level) const { return *levels_[level]; }
  Surface& Level(UINT level) { return *levels_[level]; }
  // The device was released first: the texture and its levels stay, without a device.
  void Orphan();

 private:
  OwningDevice* device_;
  DWORD usage_;
  D3DPOOL pool_;
  std::vector<Surface*> levels_;  // each holds the one reference DropOwnership gives back
};

}  // namespace quorvale::d3d8
