#include "platform/d3dx8/texture_from_memory.h"

#include "platform/d3dx8/colour_key.h"
#include "platform/d3dx8/decode.h"
#include "platform/d3dx8/formats/bmp_bitfields.h"
#include "platform/d3dx8/formats/bmp_header.h"
#include "platform/d3dx8/formats/dds.h"
#include "platform/d3dx8/formats/pnm.h"
#include "platform/d3dx8/formats/tga.h"
#include "platform/d3dx8/mip_chain.h"
#include "platform/d3dx8/scale.h"
#include "platform/d3dx8/texture_limits.h"
#include "platform/d3dx8/texture_size.h"
#include "platform/d3dx8/texture_upload.h"

namespace quorvale::d3dx8 {

namespace {

LoadStatus QueryLimits(IDirect3DDevice8& device, TextureLimits& limits) {
  D3DCAPS8 caps{};
  const HRESULT hr = device.GetDeviceCaps(&caps);
  if (FAILED(hr)) return DeviceFailure(hr, "report its caps");
  limits = LimitsFromCaps(caps);
  return Loaded();
}

// Our own decoders first, the same on every system; the system's for the rest.
LoadStatus DecodeFile(Bytes file, PictureKind kind, const TextureSizeFor& size_for,
                      Picture& picture, TextureSize& own) {
  LoadStatus status;
  if (kind == PictureKind::kTga) {
    status = DecodeTga(file, picture);
  } else if (kind == PictureKind::kPnm) {
    status = DecodePnm(file, picture);
  } else if (kind == PictureKind::kDds) {
    status = DecodeDds(file, picture);
  } else if (BmpHeader header; kind == PictureKind::kBmp && ParseBmpHeader(file, header).ok() &&
                               HasBitfieldTexels(header)) {
    status = DecodeBitfields(file, header, picture);
  } else {
    return DecodePicture(file, kind, size_for, picture, own);
  }
  own = {picture.width, picture.height};
  return status;
}

// Every texel is handed over as 32-bit ARGB, whatever the file held.
void Describe(TextureSize own, D3DXIMAGE_INFO* info) {
  if (info == nullptr) return;
  *info = D3DXIMAGE_INFO{own.width, own.height, 1, 1, D3DFMT_A8R8G8B8};
}

}  // namespace

LoadStatus TextureFromMemory(IDirect3DDevice8& device, Bytes file, const TextureRequest& request,
                             D3DXIMAGE_INFO* info, AdoptedRef<IDirect3DTexture8>& texture) {
  if (request.format != D3DFMT_A8R8G8B8) return InvalidCall("only A8R8G8B8 textures are made");
  TextureLimits limits;
  LoadStatus status = QueryLimits(device, limits);
  PictureKind kind = PictureKind::kBmp;
  if (status.ok()) status = CheckPictureHeader(file, kind);
  const TextureSizeFor size_for = [&](TextureSize own) {
    return ChooseTextureSize(own, {request.width, request.height}, limits);
  };
  Picture picture;
  TextureSize own;
  if (status.ok()) status = DecodeFile(file, kind, size_for, picture, own);
  if (!status.ok()) return status;
  ApplyColourKey(picture, request.colour_key);
  Describe(own, info);
  // Larger than the device takes is scaled down to its largest, with the same linear filter.
  const TextureSize size = size_for(own);
  status = ScaleLinear(picture, size);
  if (!status.ok()) return status;
  const std::uint32_t levels = ChooseLevelCount(size, request.mip_levels);
  return CreateFilledTexture(device, BuildMipChain(std::move(picture), levels), request.usage,
                             request.pool, texture);
}

}  // namespace quorvale::d3dx8
