// A texture made through the device's public interface, and its levels filled through LockRect.
#pragma once

#include <d3d8.h>

#include <cstdint>

#include "platform/d3dx8/adopted_ref.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"
#include "platform/d3dx8/texture_size.h"

namespace quorvale::d3dx8 {

// An A8R8G8B8 texture of levels levels whose top is size, each level checked to be what was asked.
LoadStatus CreateEmptyTexture(IDirect3DDevice8& device, TextureSize size, std::uint32_t levels,
                              DWORD usage, D3DPOOL pool, AdoptedRef<IDirect3DTexture8>& texture);

// One level locked for as long as this lives.
class LockedLevel {
 public:
  LockedLevel(IDirect3DTexture8& texture, UINT index, DWORD flags);
  ~LockedLevel();
  LockedLevel(const LockedLevel&) = delete;
  LockedLevel& operator=(const LockedLevel&) = delete;

  const LoadStatus& status() const { return status_; }
  TexelRows rows() const { return rows_; }

 private:
  IDirect3DTexture8& texture_;
  UINT index_;
  LoadStatus status_;
  TexelRows rows_;
};

// Every level below the top filtered from the one above it, in the texture itself.
LoadStatus FillLowerLevels(IDirect3DTexture8& texture);

}  // namespace quorvale::d3dx8
