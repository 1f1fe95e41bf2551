/*
 * Decides what the one adapter reports and which requests it accepts, by checks that work on a
 * profile passed in and touch no device. The stored profile and the list of create attempts are
 * the only state, and the seam functions at the end read, replace or clear them. A texture request
 * runs through format, pool, usage, size and level tests and yields only a verdict. A swap chain
 * request is also normalised in place and turned into the SwapChainDesc that the device builds
 * from.
 */
#include "platform/d3d8/device/adapter.h"

#include <algorithm>
#include <vector>

namespace quorvale::d3d8 {

namespace {

// A local static is built on first use, so a call made during another file's static initialisation
// still finds it. The reference is writable, and the seam assigns through it.
seams::AdapterProfile& Profile() {
  static seams::AdapterProfile profile;
  return profile;
}

std::vector<seams::CreateAttempt>& Attempts() {
  static std::vector<seams::CreateAttempt> attempts;
  return attempts;
}

}  // namespace

const seams::AdapterProfile& CurrentAdapterProfile() { return Profile(); }

void RecordCreateAttempt(const seams::CreateAttempt& attempt) { Attempts().push_back(attempt); }

D3DCAPS8 AdapterCaps(D3DDEVTYPE type, const seams::AdapterProfile& profile) {
  // Zeroed first, so a field not set below reads as 0 rather than as whatever was on the stack.
  D3DCAPS8 caps{};
  caps.DeviceType = type;
  caps.AdapterOrdinal = 0;
  caps.TextureCaps = profile.pow2_textures_only ? D3DPTEXTURECAPS_POW2 : 0;
  caps.MaxTextureWidth = MaxTextureEdge(profile);
  caps.MaxTextureHeight = MaxTextureEdge(profile);
  caps.VertexShaderVersion = profile.vertex_shader_version;
  caps.PixelShaderVersion = profile.pixel_shader_version;
  return caps;
}

// A profile that claims 16384 gets 8192; one that claims 2048 keeps 2048.
UINT MaxTextureEdge(const seams::AdapterProfile& profile) {
  return std::min<UINT>(profile.max_texture_size, kMaxSurfaceEdge);
}

namespace {

bool SupportedDepth(D3DFORMAT format, const seams::AdapterProfile& profile) {
  if (format == D3DFMT_D16) return true;
  return format == D3DFMT_D24S8 && profile.d24s8_supported;
}

bool SupportedTexture(D3DFORMAT format, DWORD usage) {
  return format == D3DFMT_A8R8G8B8 && (usage == 0 || usage == D3DUSAGE_RENDERTARGET);
}

}  // namespace

// An unknown device type or another display format gets D3DERR_INVALIDCALL; a proper question
// about something the adapter lacks gets D3DERR_NOTAVAILABLE. Depth usage on a texture falls to
// the texture branch, whose usage test refuses it, and a surface without depth usage reaches
// neither branch, so supported stays false.
HRESULT CheckFormat(D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                    D3DRESOURCETYPE resource_type, D3DFORMAT check_format,
                    const seams::AdapterProfile& profile) {
  if (!IsDeviceType(type) || adapter_format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
  bool supported = false;
  if (usage == D3DUSAGE_DEPTHSTENCIL && resource_type == D3DRTYPE_SURFACE) {
    supported = SupportedDepth(check_format, profile);
  } else if (resource_type == D3DRTYPE_TEXTURE) {
    supported = SupportedTexture(check_format, usage);
  }
  return supported ? S_OK : D3DERR_NOTAVAILABLE;
}

namespace {

// A power of two has a single bit set, and subtracting 1 clears it: 128 & 127 is 0, but 96 & 95 is
// 64. Zero would pass the bit test, so it is ruled out first.
bool IsPowerOfTwo(UINT value) { return value != 0 && (value & (value - 1)) == 0; }

bool ValidPool(D3DPOOL pool) {
  return pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED || pool == D3DPOOL_SYSTEMMEM;
}

bool ValidTextureSize(UINT width, UINT height, const seams::AdapterProfile& profile) {
  const UINT limit = MaxTextureEdge(profile);
  if (width == 0 || height == 0 || width > limit || height > limit) return false;
  return !profile.pow2_textures_only || (IsPowerOfTwo(width) && IsPowerOfTwo(height));
}

// Render targets live in device memory only.
bool ValidUsage(DWORD usage, D3DPOOL pool) {
  if (usage == 0) return true;
  return usage == D3DUSAGE_RENDERTARGET && pool == D3DPOOL_DEFAULT;
}

}  // namespace

// The longer edge alone sets the count, as the shorter one stays at 1 once it gets there. For 128
// x 32 the loop body runs for 128, 64, 32, 16, 8, 4 and 2, giving 8 levels. Odd edges round down:
// 5 x 5 goes 5, 2, 1 and gives 3.
UINT FullChainLevels(UINT width, UINT height) {
  UINT levels = 1;
  for (UINT edge = std::max(width, height); edge > 1; edge /= 2) ++levels;
  return levels;
}

HRESULT CheckTextureRequest(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                            D3DPOOL pool, const seams::AdapterProfile& profile) {
  // Levels 0 passes the last test and is left for the caller to expand. For 128 x 128, 8 levels
  // pass and 9 are refused.
  if (format != D3DFMT_A8R8G8B8 || !ValidPool(pool) || !ValidUsage(usage, pool) ||
      !ValidTextureSize(width, height, profile) || levels > FullChainLevels(width, height)) {
    return D3DERR_INVALIDCALL;
  }
  return S_OK;
}

namespace {

// The windowed display mode's format, which D3DFMT_UNKNOWN stands for.
constexpr D3DFORMAT kDisplayFormat = D3DFMT_X8R8G8B8;

bool ValidBackBufferSize(UINT width, UINT height) {
  return width > 0 && height > 0 && width <= kMaxSurfaceEdge && height <= kMaxSurfaceEdge;
}

bool ValidBackBufferFormat(D3DFORMAT format) {
  return format == D3DFMT_UNKNOWN || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

// A window's presents here always wait for its display's refresh, so COPY_VSYNC needs nothing of
// its own, and the other effects are held to the same rate rather than left to spin.
bool ValidSwapEffect(D3DSWAPEFFECT effect) {
  return effect == D3DSWAPEFFECT_DISCARD || effect == D3DSWAPEFFECT_FLIP ||
         effect == D3DSWAPEFFECT_COPY || effect == D3DSWAPEFFECT_COPY_VSYNC;
}

HRESULT CheckDepth(const D3DPRESENT_PARAMETERS& params, const seams::AdapterProfile& profile) {
  // With automatic depth off the format is not looked at, so a leftover value there does no harm.
  if (!params.EnableAutoDepthStencil) return S_OK;
  const D3DFORMAT format = params.AutoDepthStencilFormat;
  if (format == D3DFMT_D16) return S_OK;
  if (format == D3DFMT_D24S8 && profile.d24s8_supported) return S_OK;
  return D3DERR_INVALIDCALL;
}

}  // namespace

// Every check comes before the first write, so a refused request leaves params and desc as they
// were. The order also picks the result when several things are wrong: full screen with a refresh
// rate gives D3DERR_NOTAVAILABLE, because that test runs first.
HRESULT ResolveSwapChain(D3DPRESENT_PARAMETERS& params, HWND focus_window,
                         const seams::AdapterProfile& profile, SwapChainDesc& desc) {
  if (!params.Windowed || params.MultiSampleType != D3DMULTISAMPLE_NONE) {
    return D3DERR_NOTAVAILABLE;
  }
  // A windowed swap chain takes the desktop's refresh and interval.
  if (params.FullScreen_RefreshRateInHz != 0 || params.FullScreen_PresentationInterval != 0) {
    return D3DERR_INVALIDCALL;
  }
  if (!ValidBackBufferSize(params.BackBufferWidth, params.BackBufferHeight) ||
      !ValidBackBufferFormat(params.BackBufferFormat) || params.BackBufferCount > 1 ||
      !ValidSwapEffect(params.SwapEffect)) {
    return D3DERR_INVALIDCALL;
  }
  const HWND window = params.hDeviceWindow != nullptr ? params.hDeviceWindow : focus_window;
  if (window == nullptr) return D3DERR_INVALIDCALL;
  if (const HRESULT depth = CheckDepth(params, profile); FAILED(depth)) return depth;

  // Resolved before desc copies it, so desc never carries D3DFMT_UNKNOWN as its back buffer
  // format.
  if (params.BackBufferFormat == D3DFMT_UNKNOWN) params.BackBufferFormat = kDisplayFormat;
  params.BackBufferCount = 1;
  desc.width = params.BackBufferWidth;
  desc.height = params.BackBufferHeight;
  desc.back_buffer_format = params.BackBufferFormat;
  // UNKNOWN is what tells BuildSwapChain to make no depth buffer, so it replaces any format named
  // while automatic depth is off.
  desc.depth_format =
      params.EnableAutoDepthStencil ? params.AutoDepthStencilFormat : D3DFMT_UNKNOWN;
  desc.window = window;
  return S_OK;
}

}  // namespace quorvale::d3d8

namespace quorvale::seams {

// Assigns into the same object, so a reference taken earlier sees the new values, and an existing
// device reports and checks by them from its next call.
void SetAdapterProfile(const AdapterProfile& profile) { d3d8::Profile() = profile; }
void ResetAdapterProfile() { d3d8::Profile() = AdapterProfile{}; }

// The reference is to the live list, not a snapshot: later attempts appear in it, and clearing
// empties it.
const std::vector<CreateAttempt>& CreateDeviceAttempts() { return d3d8::Attempts(); }
void ClearCreateDeviceAttempts() { d3d8::Attempts().clear(); }

}  // namespace quorvale::seams
