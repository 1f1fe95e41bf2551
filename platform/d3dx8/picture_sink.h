// Where the decoders put what they decode: a whole picture, or rows one at a time. Either way it
// ends in the texture, level 0 the picture (colour key applied) scaled to what the device needs,
// the levels below filtered from it, all in the texture's own memory: a large picture is never
// held a second time beside the texture.
#pragma once

#include <d3dx8.h>

#include <optional>

#include "platform/d3dx8/adopted_ref.h"
#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"
#include "platform/d3dx8/scale.h"
#include "platform/d3dx8/texture_limits.h"
#include "platform/d3dx8/texture_size.h"
#include "platform/d3dx8/texture_upload.h"

namespace quorvale::d3dx8 {

struct TextureRequest {
  UINT width = 0;  // 0 or D3DX_DEFAULT: the picture's own
  UINT height = 0;
  UINT mip_levels = 0;  // 0 or D3DX_DEFAULT: the full chain
  DWORD usage = 0;
  D3DFORMAT format = D3DFMT_A8R8G8B8;
  D3DPOOL pool = D3DPOOL_MANAGED;
  D3DCOLOR colour_key = 0;  // 0: none
};

class PictureSink {
 public:
  // info, when given, is told the file's own size.
  PictureSink(IDirect3DDevice8& device, const TextureRequest& request, const TextureLimits& limits,
              D3DXIMAGE_INFO* info);
  ~PictureSink();
  PictureSink(const PictureSink&) = delete;
  PictureSink& operator=(const PictureSink&) = delete;

  // The size of the texture a picture of the file's own size becomes: a decoder that can decode at
  // a reduced scale decodes at the smallest that still covers it.
  TextureSize TextureSizeFor(TextureSize own) const;

  // A whole picture, decoded from a file of size own.
  LoadStatus TakePicture(Picture picture, TextureSize own);

  // Rows instead: Begin with the file's own size and the size of the rows, then Row for each
  // row from the top (the texels may be changed), then Finish.
  LoadStatus Begin(TextureSize own, TextureSize rows);
  void Row(std::uint32_t* texels);
  LoadStatus Finish();

  // The texture, once Finish or TakePicture has succeeded.
  AdoptedRef<IDirect3DTexture8> TakeTexture();

 private:
  IDirect3DDevice8& device_;
  TextureRequest request_;
  TextureLimits limits_;
  D3DXIMAGE_INFO* info_;
  std::uint32_t row_width_ = 0;
  AdoptedRef<IDirect3DTexture8> texture_;
  std::optional<LockedLevel> top_;
  std::optional<RowScaler> scaler_;
};

// A decoder that makes a whole picture, handed to the sink at its own size.
template <LoadStatus (*decode)(Bytes, Picture&)>
LoadStatus WholePicture(Bytes file, PictureSink& sink) {
  Picture picture;
  const LoadStatus status = decode(file, picture);
  if (!status.ok()) return status;
  const TextureSize own{picture.width, picture.height};
  return sink.TakePicture(std::move(picture), own);
}

}  // namespace quorvale::d3dx8
