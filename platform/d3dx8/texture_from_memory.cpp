/*
 * Turns a picture file's bytes into a texture by way of the device's limits, the header check and
 * a decoder that fills a sink, stopping at the first step that fails.
 */
#include "platform/d3dx8/texture_from_memory.h"

#include "platform/d3dx8/picture_formats.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

LoadStatus QueryLimits(IDirect3DDevice8& device, TextureLimits& limits) {
  D3DCAPS8 caps{};
  const HRESULT hr = device.GetDeviceCaps(&caps);
  if (FAILED(hr)) return DeviceFailure(hr, "report its caps");
  limits = LimitsFromCaps(caps);
  return Loaded();
}

}  // namespace

LoadStatus TextureFromMemory(IDirect3DDevice8& device, Bytes file, const TextureRequest& request,
                             D3DXIMAGE_INFO* info, AdoptedRef<IDirect3DTexture8>& texture) {
  if (request.format != D3DFMT_A8R8G8B8) return InvalidCall("only A8R8G8B8 textures are made");
  TextureLimits limits;
  LoadStatus status = QueryLimits(device, limits);
  const PictureFormat* format = nullptr;
  if (status.ok()) status = CheckPictureHeader(file, format);
  // Catches a failed caps query too, which skips the header check and leaves format null; past
  // here format points at a table row.
  if (!status.ok()) return status;
  PictureSink sink(device, request, limits, info);
  status = DecodeWithFormat(*format, file, sink);
  // On failure the caller's texture is left untouched.
  if (status.ok()) texture = sink.TakeTexture();
  return status;
}

}  // namespace quorvale::d3dx8
