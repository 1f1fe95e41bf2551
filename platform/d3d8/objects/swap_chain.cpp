/*
 * Turns an application's presentation parameters into a SwapChainDesc in two phases: every check
 * runs first, and only then are the parameters and the description written. A refused request
 * therefore leaves both as they were. The order of the checks decides which error is returned when
 * several things are wrong.
 */
#include "platform/d3d8/objects/swap_chain.h"

#include "platform/d3d8/objects/adapter.h"

namespace quorvale::platform {
namespace {

// The windowed display mode's format, which D3DFMT_UNKNOWN stands for.
constexpr D3DFORMAT kDisplayFormat = D3DFMT_X8R8G8B8;

// A zero edge is refused, not replaced by the window's size; an edge of exactly kMaxSurfaceEdge
// passes.
bool ValidSize(UINT width, UINT height) {
  return width > 0 && height > 0 && width <= kMaxSurfaceEdge && height <= kMaxSurfaceEdge;
}

bool ValidBackBufferFormat(D3DFORMAT format) {
  return format == D3DFMT_UNKNOWN || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

bool ValidSwapEffect(D3DSWAPEFFECT effect) {
  return effect == D3DSWAPEFFECT_DISCARD || effect == D3DSWAPEFFECT_FLIP ||
         effect == D3DSWAPEFFECT_COPY;
}

// The depth format is looked at only when an automatic depth buffer is asked for, so a stray value
// is harmless otherwise. D24S8 also needs the adapter profile's consent.
HRESULT CheckDepth(const D3DPRESENT_PARAMETERS& params, const seams::AdapterProfile& profile) {
  if (!params.EnableAutoDepthStencil) return S_OK;
  const D3DFORMAT format = params.AutoDepthStencilFormat;
  if (format == D3DFMT_D16) return S_OK;
  if (format == D3DFMT_D24S8 && profile.d24s8_supported) return S_OK;
  return D3DERR_INVALIDCALL;
}

}  // namespace

HRESULT ResolveSwapChain(D3DPRESENT_PARAMETERS& params, HWND focus_window,
                         const seams::AdapterProfile& profile, SwapChainDesc& desc) {
  // Tested first, so a full-screen request with a zero size gets NOTAVAILABLE, not INVALIDCALL.
  if (!params.Windowed || params.MultiSampleType != D3DMULTISAMPLE_NONE) {
    return D3DERR_NOTAVAILABLE;
  }
  // A windowed swap chain takes the desktop's refresh and interval.
  if (params.FullScreen_RefreshRateInHz != 0 || params.FullScreen_PresentationInterval != 0) {
    return D3DERR_INVALIDCALL;
  }
  // A back buffer count of 0 is accepted and becomes 1 below.
  if (!ValidSize(params.BackBufferWidth, params.BackBufferHeight) ||
      !ValidBackBufferFormat(params.BackBufferFormat) || params.BackBufferCount > 1 ||
      !ValidSwapEffect(params.SwapEffect)) {
    return D3DERR_INVALIDCALL;
  }
  const HWND window = params.hDeviceWindow != nullptr ? params.hDeviceWindow : focus_window;
  if (window == nullptr) return D3DERR_INVALIDCALL;
  if (const HRESULT depth = CheckDepth(params, profile); FAILED(depth)) return depth;

  // Must come before the description copies the format, or it would carry UNKNOWN.
  if (params.BackBufferFormat == D3DFMT_UNKNOWN) params.BackBufferFormat = kDisplayFormat;
  params.BackBufferCount = 1;
  desc.width = params.BackBufferWidth;
  desc.height = params.BackBufferHeight;
  desc.back_buffer_format = params.BackBufferFormat;
  desc.depth_format =
      params.EnableAutoDepthStencil ? params.AutoDepthStencilFormat : D3DFMT_UNKNOWN;
  desc.window = window;
  return S_OK;
}

}  // namespace quorvale::platform
