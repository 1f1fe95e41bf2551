/*
 * Carries out clears as masked fills of 32-bit pixels. Device::Clear validates the whole request,
 * clips each rectangle to the viewport and passes one fill per surface to ClearArea, which either
 * leaves it pending on the surface or writes it through FillRect. Depth and stencil share a word,
 * so DepthStencilClear builds a single fill for both, and StoredDepth and StoredStencil take such
 * a word apart again.
 */
#include "platform/d3d8/objects/clear.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/d3d8/draw/draw_path.h"
#include "platform/d3d8/objects/device.h"
#include "platform/d3d8/objects/pixels.h"

namespace quorvale::d3d8 {
namespace {

constexpr DWORD kClearFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
constexpr std::uint32_t kDepth24Max = 0xFFFFFF;
constexpr std::uint32_t kDepth16Max = 0xFFFF;

// The product is formed in double, where 24 bits times 24 bits is exact; lround then rounds halves
// away from zero, so 0.5 in 16 bits is 32767.5 and becomes 32768.
std::uint32_t Quantise(float z, std::uint32_t max) {
  return static_cast<std::uint32_t>(std::lround(static_cast<double>(z) * max));
}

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

// Where the masks overlap, next wins. Value 0xFFFFFF00 under mask 0xFFFFFF00, then 5 under 0xFF,
// gives 0xFFFFFF05 under a full mask.
MaskedValue Compose(MaskedValue first, MaskedValue next) {
  return {(first.value & first.mask & ~next.mask) | (next.value & next.mask),
          first.mask | next.mask};
}

// A whole-word fill writes the first row and copies it into the others: the library's copy runs
// at the memory's speed, which a loop of 32-bit stores does not reach.
void FillRect(PixelBuffer& buffer, const PixelRect& area, MaskedValue fill) {
  // This must precede the cast below, which would turn a negative width into a huge one.
  if (area.right <= area.left || area.bottom <= area.top) return;
  const auto width = static_cast<std::size_t>(area.right - area.left);
  if (fill.mask == ~0u) {
    std::uint32_t* first = buffer.Row(area.top) + area.left;
    std::fill_n(first, width, fill.value);
    for (int y = area.top + 1; y < area.bottom; ++y) {
      std::memcpy(buffer.Row(y) + area.left, first, width * sizeof(std::uint32_t));
    }
    return;
  }
  const std::uint32_t kept = ~fill.mask;
  // Masking the value once here keeps its stray bits out of the bits being preserved.
  const std::uint32_t stored = fill.value & fill.mask;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = buffer.Row(y) + area.left;
    for (std::size_t x = 0; x < width; ++x) row[x] = (row[x] & kept) | stored;
  }
}

// The value may hold bits outside the mask, and users of the fill must apply the mask. On D24S8, z
// 1 with stencil 3 gives 0xFFFFFF03 in either case, but a stencil-only clear has mask 0xFF.
MaskedValue DepthStencilClear(D3DFORMAT format, bool depth, float z, bool stencil,
                              DWORD stencil_value) {
  if (format == D3DFMT_D16) return {Quantise(z, kDepth16Max), depth ? kDepth16Max : 0u};
  const std::uint32_t value = (Quantise(z, kDepth24Max) << 8) | (stencil_value & 0xFF);
  return {value, (depth ? kDepth24Max << 8 : 0u) | (stencil ? 0xFFu : 0u)};
}

std::uint32_t StoredDepth(D3DFORMAT format, std::uint32_t pixel) {
  return format == D3DFMT_D16 ? pixel & kDepth16Max : pixel >> 8;
}

std::uint32_t StoredStencil(D3DFORMAT format, std::uint32_t pixel) {
  return HasStencil(format) ? pixel & 0xFF : 0u;
}

// Disjoint input yields crossed edges, which callers must test for: x from 700 to 800 against a
// clip of 0 to 640 gives left 700, right 640.
PixelRect Intersect(const D3DRECT& rect, const PixelRect& clip) {
  return {std::max<int>(rect.x1, clip.left), std::max<int>(rect.y1, clip.top),
          std::min<int>(rect.x2, clip.right), std::min<int>(rect.y2, clip.bottom)};
}

// Allowed inside and outside a scene, as on the platform: the program clears before BeginScene.
HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                      DWORD Stencil) {
  const bool target = (Flags & D3DCLEAR_TARGET) != 0;
  const bool depth = (Flags & D3DCLEAR_ZBUFFER) != 0;
  const bool stencil = (Flags & D3DCLEAR_STENCIL) != 0;
  if (Flags == 0 || (Flags & ~kClearFlags) != 0 || (Count > 0 && pRects == nullptr)) {
    return D3DERR_INVALIDCALL;
  }
  // The next check dereferences the depth surface, so its absence has to be ruled out first.
  if ((depth || stencil) && !depth_stencil_) return D3DERR_INVALIDCALL;
  if (stencil && !HasStencil(depth_stencil_->Desc().Format)) return D3DERR_INVALIDCALL;
  // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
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
  // A count of zero clears the whole viewport and ignores pRects; the loop below then does
  // nothing.
  if (Count == 0) clear_area(viewport);
  for (DWORD i = 0; i < Count; ++i) clear_area(Intersect(pRects[i], viewport));
  return S_OK;
}

}  // namespace quorvale::d3d8
