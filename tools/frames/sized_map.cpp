/*
 * Runs the map on the device by drawing back and forth between two square render targets, with
 * current_ naming the one that holds the latest state. Create comes first, then Seed, then any
 * number of Steps. Show copies the current state to a separate display target without changing it,
 * so it can be called between steps. Pixels reach the caller through ReadTarget, which locks a
 * surface and copies it out.
 */
#include "tools/frames/sized_map.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gfx/resources.h"

namespace quorvale::frames {

bool ReadTarget(IDirect3DSurface8* surface, Image& image) {
  D3DSURFACE_DESC desc{};
  if (surface == nullptr || FAILED(surface->GetDesc(&desc))) return false;
  D3DLOCKED_RECT locked{};
  if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return false;
  image.width = static_cast<int>(desc.Width);
  image.height = static_cast<int>(desc.Height);
  image.pixels.resize(static_cast<std::size_t>(desc.Width) * desc.Height);
  for (int y = 0; y < image.height; ++y) {
    // Rows lie Pitch bytes apart, which may be more than width * 4, so they are copied one by one.
    // The format is not looked at: each pixel is taken as 32 bits, as in the targets made here.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch);
    std::copy_n(row, image.width,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
  }
  surface->UnlockRect();
  return true;
}

std::string SizedMap::MakeTarget(UINT edge, Held<IDirect3DTexture8>& texture,
                                 Held<IDirect3DSurface8>& surface) {
  IDirect3DTexture8* made = nullptr;
  HRESULT hr = device_->CreateTexture(edge, edge, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                      D3DPOOL_DEFAULT, &made);
  // Owned before hr is checked: after a failure the pointer is null, and if only the next call
  // fails the texture is still released by its holder.
  texture.reset(made);
  IDirect3DSurface8* level = nullptr;
  // The surface comes with a reference of its own, hence a second holder beside the texture's.
  if (SUCCEEDED(hr)) hr = made->GetSurfaceLevel(0, &level);
  surface.reset(level);
  if (SUCCEEDED(hr)) return {};
  const std::string side = std::to_string(edge);
  return "cannot create a render target of " + side + " x " + side + " (" + ErrorText(hr) + ")";
}

std::string SizedMap::Create(IDirect3DDevice8* device, int size, int magnification) {
  device_ = device;
  tables_ = TablesFor(size, magnification);
  for (int i = 0; i < 2; ++i) {
    const std::string error = MakeTarget(static_cast<UINT>(size), textures_[i], surfaces_[i]);
    if (!error.empty()) return error;
  }
  // display_surface_ is left unset, which is how Show and ReadShown know there is no display.
  if (magnification == 0) return {};
  return MakeTarget(static_cast<UINT>(size * magnification), display_texture_, display_surface_);
}

// The program's own sequence for a pass; a scene of its own, as the device draws only in one.
void SizedMap::Draw(IDirect3DSurface8* target, IDirect3DTexture8* source, D3DPRIMITIVETYPE type,
                    UINT triangles, const ScreenVertex* vertices) {
  device_->BeginScene();
  device_->SetRenderTarget(target, nullptr);
  device_->SetTexture(0, source);
  device_->SetVertexShader(kScreenVertexFvf);
  // No pixel shader, so the texture stage states decide the colour. The vertex count follows from
  // the type: a fan of 2 triangles reads 4 vertices, a list of 4 reads 12.
  device_->SetPixelShader(0);
  device_->DrawPrimitiveUP(type, triangles, vertices, kScreenVertexStride);
  device_->EndScene();
}

void SizedMap::Seed(IDirect3DTexture8* picture) {
  current_ = 0;
  Draw(surfaces_[0].get(), picture, D3DPT_TRIANGLEFAN, 2, tables_.seed.data());
}

void SizedMap::Step() {
  const int source = current_;
  // Flipped before the draw, as a target cannot be read while it is drawn on: after Seed the first
  // step reads 0 and writes 1, the second reads 1 and writes 0.
  current_ = 1 - current_;
  Draw(surfaces_[current_].get(), textures_[source].get(), D3DPT_TRIANGLELIST, 4,
       tables_.map.data());
}

void SizedMap::Show() {
  if (display_surface_ == nullptr) return;
  // Takes the texture's colour alone, with no vertex colour mixed in. These states are not put
  // back, so later draws run with them too.
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  Draw(display_surface_.get(), textures_[current_].get(), D3DPT_TRIANGLEFAN, 2,
       tables_.display.data());
}

bool SizedMap::ReadShown(Image& shown) const {
  if (display_surface_ == nullptr) {
    // Clearing the image counts as success, so false still means that a display could not be read.
    shown = {};
    return true;
  }
  return ReadTarget(display_surface_.get(), shown);
}

}  // namespace quorvale::frames
