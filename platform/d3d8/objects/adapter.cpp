/*
 * Turns an adapter profile into the answers a caller gets about capabilities and formats, keeping
 * no state of its own, with texture edges capped by what the device stores.
 */
#include "platform/d3d8/objects/adapter.h"

#include <algorithm>

namespace quorvale::platform {

D3DCAPS8 AdapterCaps(D3DDEVTYPE type, const seams::AdapterProfile& profile) {
  // Zeroed first, so every capability not set below reads as absent.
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

UINT MaxTextureEdge(const seams::AdapterProfile& profile) {
  // A profile claiming 16384 yields 8192; one claiming 2048 keeps 2048.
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

HRESULT CheckFormat(D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                    D3DRESOURCETYPE resource_type, D3DFORMAT check_format,
                    const seams::AdapterProfile& profile) {
  // A bad device type or display format is an invalid call; an unsupported resource is merely not
  // available.
  if (!IsDeviceType(type) || adapter_format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
  bool supported = false;
  if (usage == D3DUSAGE_DEPTHSTENCIL && resource_type == D3DRTYPE_SURFACE) {
    supported = SupportedDepth(check_format, profile);
  } else if (resource_type == D3DRTYPE_TEXTURE) {
    supported = SupportedTexture(check_format, usage);
  }
  return supported ? S_OK : D3DERR_NOTAVAILABLE;
}

}  // namespace quorvale::platform
