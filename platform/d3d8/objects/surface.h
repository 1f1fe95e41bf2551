// A surface: a back buffer, a depth buffer, or one level of a texture. Levels share their
// texture's reference count, so holding a level keeps the whole texture alive.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/common/ref_counted.h"
#include "platform/d3d8/objects/clear.h"
#include "platform/d3d8/objects/owning_device.h"
#include "platform/d3d8/objects/pixels.h"

namespace quorvale::d3d8 {

class Surface final : public platform::RefCounted<IDirect3DSurface8> {
 public:
  // A surface of its own, which device holds (the back buffer or the automatic depth buffer).
  Surface(OwningDevice* device, const D3DSURFACE_DESC& desc, PixelBuffer pixels);
  // A level of container, which owns it; device is the container's.
  Surface(IDirect3DTexture8* container, OwningDevice* device, const D3DSURFACE_DESC& desc,
          PixelBuffer pixels);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** ppDevice) override;
  HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
  HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
  HRESULT UnlockRect() override;

  // LockRect without the test seam's failures, for the texture's own LockRect.
  HRESULT LockPixels(D3DLOCKED_RECT* locked, const RECT* rect);

  const D3DSURFACE_DESC& Desc() const { return desc_; }
  // All of the surface's pixels, as a rectangle.
  PixelRect Extent() const { return {0, 0, pixels_->width, pixels_->height}; }

  // Sets every pixel to fill under its mask. The pixels are written only when something reads
  // them, so that a clear followed by a draw over the whole surface costs nothing.
  void ClearWhole(MaskedValue fill);
  // The pixels as they are, a pending clear written first.
  const PixelBuffer& Pixels() const;
  // The same, to be written: the version moves on.
  PixelBuffer& PixelsToWrite();
  // For a draw that writes every pixel: a pending clear is dropped unwritten; the version moves on.
  PixelBuffer& PixelsToOverwrite();

  // The pixels as they are, lent to whoever keeps a presented frame: while it holds them, a write
  // goes to a spare buffer of the surface's own (copied first unless it overwrites everything),
  // so a present costs no copy and what was presented never changes. Null while locked, as the
  // lock's pointer writes in place. Throws bad_alloc when no spare can be had, so that a write
  // after it never has to allocate.
  std::shared_ptr<const PixelBuffer> SharePixels();

  // What the pixels hold, as a number that every write changes, so that two equal versions are
  // the same pixels and a repeated frame can be told from a new one without comparing it. Never
  // shared by two surfaces. 0 while the surface is locked: what the lock's pointer writes is not
  // seen.
  std::uint64_t Version() const { return locked_ ? 0 : version_; }
  // The version of the stored pixels themselves, under a pending clear.
  std::uint64_t StoredVersion() const { return stored_version_; }
  bool Locked() const { return locked_; }
  // For a draw that would write every pixel just as they are stored: a pending clear is dropped,
  // and the surface is back at its stored pixels' version.
  void KeepStoredPixels();
  IDirect3DTexture8* Container() const { return container_; }
  OwningDevice* OwnerDevice() const { return device_; }  // null once the device is gone
  bool IsRenderTarget() const { return (desc_.Usage & D3DUSAGE_RENDERTARGET) != 0; }
  bool IsDepthStencil() const { return (desc_.Usage & D3DUSAGE_DEPTHSTENCIL) != 0; }

  // The device was released while something else still held this surface.
  void Orphan() { device_ = nullptr; }
  // Drops the container's own reference: the level dies with its texture.
  void DropOwnership() { RefCounted::Release(); }

 private:
  bool Lockable() const;
  // Makes the pixels the surface's alone before a write, copying them when keep_contents.
  void StopSharing(bool keep_contents) const;
  // Some spare is neither the pixels nor held by anyone else, allocating one if need be.
  void ReadySpare();

  OwningDevice* device_ = nullptr;
  IDirect3DTexture8* container_ = nullptr;
  D3DSURFACE_DESC desc_;
  // Reading writes a pending clear first; what a reader sees is the same either way, so the
  // const readers may do it too.
  void WritePendingClear() const;
  mutable std::shared_ptr<PixelBuffer> pixels_;
  // Buffers lent before, the latest first, for a write while the pixels are lent: those still
  // held, which come back when their keepers let go, and one free.
  mutable std::vector<std::shared_ptr<PixelBuffer>> spares_;
  mutable std::optional<MaskedValue> pending_clear_;
  bool locked_ = false;
  // A new surface's zeroed pixels are a content of their own.
  std::uint64_t version_;
  mutable std::uint64_t stored_version_;
};

// What a width x height surface of format reports about itself.
D3DSURFACE_DESC SurfaceDesc(D3DFORMAT format, DWORD usage, D3DPOOL pool, UINT width, UINT height);

// A lockable rectangle: rect inside a width x height surface, or the whole of it when null.
bool LockableRect(const RECT* rect, int width, int height, RECT& resolved);

}  // namespace quorvale::d3d8
