/*
 * Turns the bytes of a picture file into a texture in a fixed order: the format asked for, the
 * device's limits, the file's header, then decoding. Decoded texels go to one PictureSink, which
 * knows the device, the request and the limits and ends up holding the texture. The first failing
 * step decides the status returned.
 */
#include "platform/d3dx8/texture_from_memory.h"

#include "platform/d3dx8/decode.h"
#include "platform/d3dx8/formats/bmp_bitfields.h"
#include "platform/d3dx8/formats/bmp_header.h"
#include "platform/d3dx8/formats/dds.h"
#include "platform/d3dx8/formats/pnm.h"
#include "platform/d3dx8/formats/tga.h"
#include "platform/d3dx8/header_check.h"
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

// Our own decoders first, the same on every system; the system's for the rest.
LoadStatus DecodeFile(Bytes file, PictureKind kind, PictureSink& sink) {
  // The decoders called here fill a whole Picture, handed to the sink in one call; DecodePicture
  // is given the sink itself.
  Picture picture;
  LoadStatus status;
  if (kind == PictureKind::kTga) {
    status = DecodeTga(file, picture);
  } else if (kind == PictureKind::kPnm) {
    status = DecodePnm(file, picture);
  } else if (kind == PictureKind::kDds) {
    status = DecodeDds(file, picture);
  } else if (BmpHeader header; kind == PictureKind::kBmp && ParseBmpHeader(file, header).ok() &&
                               HasBitfieldTexels(header)) {
    // The condition above has already filled header. A BMP whose header does not parse, or has no
    // bitfield texels, falls through to DecodePicture.
    status = DecodeBitfields(file, header, picture);
  } else {
    return DecodePicture(file, kind, sink);
  }
  if (!status.ok()) return status;
  // Copied out first because the next line moves picture away.
  const TextureSize own{picture.width, picture.height};
  return sink.TakePicture(std::move(picture), own);
}

}  // namespace

LoadStatus TextureFromMemory(IDirect3DDevice8& device, Bytes file, const TextureRequest& request,
                             D3DXIMAGE_INFO* info, AdoptedRef<IDirect3DTexture8>& texture) {
  if (request.format != D3DFMT_A8R8G8B8) return InvalidCall("only A8R8G8B8 textures are made");
  TextureLimits limits;
  LoadStatus status = QueryLimits(device, limits);
  PictureKind kind = PictureKind::kBmp;
  if (status.ok()) status = CheckPictureHeader(file, kind);
  if (!status.ok()) return status;
  PictureSink sink(device, request, limits, info);
  status = DecodeFile(file, kind, sink);
  // Assigned only on success, so a failed load leaves the caller's reference as it was.
  if (status.ok()) texture = sink.TakeTexture();
  return status;
}

}  // namespace quorvale::d3dx8
