// Device::Clear: which buffers a clear reaches, inside the viewport, and which clears wait until
// the surface is read (the fills themselves are in clear.cpp).
#include "platform/d3d8/device/device.h"
#include "platform/d3d8/draw/draw_path.h"
#include "platform/d3d8/objects/clear.h"

namespace quorvale::d3d8 {
namespace {

constexpr DWORD kClearFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;

bool SameRect(const PixelRect& a, const PixelRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A clear of the whole surface waits until something reads the surface, or is dropped by a draw
// that covers it; a partial one writes now.
void ClearArea(Surface& surface, const PixelRect& area, MaskedValue fill) {
  if (SameRect(area, surface.Extent()) && !GeneralPathOnly()) {
    surface.ClearWhole(fill);
    return;
  }
  FillRect(surface.PixelsToWrite(), area, fill);
}

}  // namespace

// Allowed inside and outside a scene, as on the platform: the program clears before BeginScene.
HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                      DWORD Stencil) {
  const bool target = (Flags & D3DCLEAR_TARGET) != 0;
  const bool depth = (Flags & D3DCLEAR_ZBUFFER) != 0;
  const bool stencil = (Flags & D3DCLEAR_STENCIL) != 0;
  if (Flags == 0 || (Flags & ~kClearFlags) != 0 || (Count > 0 && pRects == nullptr)) {
    return D3DERR_INVALIDCALL;
  }
  if ((depth || stencil) && !depth_stencil_) return D3DERR_INVALIDCALL;
  if (stencil && !HasStencil(depth_stencil_->Desc().Format)) return D3DERR_INVALIDCALL;
  if (depth && !(Z >= 0.0f && Z <= 1.0f)) return D3DERR_INVALIDCALL;

  const PixelRect viewport = ViewportRect(state_.viewport);
  const MaskedValue colour{StoredColour(render_target_->Desc().Format, Color), ~0u};
  auto clear_area = [&](const PixelRect& area) {
    if (area.right <= area.left || area.bottom <= area.top) return;
    if (target) ClearArea(*render_target_, area, colour);
    if (depth || stencil) {
      ClearArea(*depth_stencil_, area,
                DepthStencilClear(depth_stencil_->Desc().Format, depth, Z, stencil, Stencil));
    }
  };
  if (Count == 0) clear_area(viewport);
  for (DWORD i = 0; i < Count; ++i) clear_area(Intersect(pRects[i], viewport));
  return S_OK;
}

}  // namespace quorvale::d3d8
