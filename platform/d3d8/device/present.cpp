// Present and the device's cooperative level: the back buffer goes to the window's presentation
// target with its version, so that the target can skip a frame it shows already without comparing
// it, and lent, so that a target may keep it without a copy; a target that lost its surface for
// good loses the device.
#include <memory>
#include <new>
#include <utility>

#include "platform/common/failure_injection.h"
#include "platform/common/presentation.h"
#include "platform/d3d8/device/device.h"

namespace quorvale::d3d8 {

HWND Device::PresentWindow(HWND override_window) const {
  return override_window != nullptr ? override_window : swap_chain_.window;
}

// The back buffer's pixels are lent, not copied: the surface writes its next frame elsewhere
// while a target keeps this one.
platform::FrameView Device::BackBufferFrame() {
  Surface& back_buffer = *back_buffer_;
  std::shared_ptr<const PixelBuffer> lent = back_buffer.SharePixels();
  const PixelBuffer& pixels = lent != nullptr ? *lent : back_buffer.Pixels();
  return {pixels.pixels.data(), pixels.width,          pixels.height,
          pixels.width,         back_buffer.Version(), std::move(lent)};
}

HRESULT Device::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                        const RGNDATA* pDirtyRegion) {
  if (HRESULT injected; platform::FailureInjected("IDirect3DDevice8::Present", injected))
    return injected;
  // The whole back buffer, unscaled: rectangles and dirty regions are outside the subset.
  if (pSourceRect != nullptr || pDestRect != nullptr || pDirtyRegion != nullptr || in_scene_) {
    return D3DERR_INVALIDCALL;
  }
  if (loss_.IsLost()) return D3DERR_DEVICELOST;
  bool shown = false;
  try {
    shown = platform::PresentFrame(PresentWindow(hDestWindowOverride), BackBufferFrame());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (!shown) {
    loss_.Lose(0);
    return D3DERR_DEVICELOST;
  }
  return S_OK;
}

HRESULT Device::TestCooperativeLevel() { return loss_.Report(); }

}  // namespace quorvale::d3d8
