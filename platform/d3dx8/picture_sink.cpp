/*
 * Pushes decoded rows through a scaler into the locked top level of a new texture, then has the
 * lower levels filled from it. TakePicture runs Begin, Row and Finish itself; a decoder that works
 * by rows calls them in that order, and Row needs a Begin that succeeded. A failed lock or a
 * failed Finish drops the texture.
 */
#include "platform/d3dx8/picture_sink.h"

#include <algorithm>

namespace quorvale::d3dx8 {

PictureSink::PictureSink(IDirect3DDevice8& device, const TextureRequest& request,
                         const TextureLimits& limits, D3DXIMAGE_INFO* info)
    : device_(device), request_(request), limits_(limits), info_(info) {}

// If decoding stops partway, members go in reverse order of declaration: scaler_, top_, then
// texture_, the order Finish also keeps.
PictureSink::~PictureSink() = default;

TextureSize PictureSink::TextureSizeFor(TextureSize own) const {
  return ChooseTextureSize(own, {request_.width, request_.height}, limits_);
}

LoadStatus PictureSink::TakePicture(Picture picture, TextureSize own) {
  const LoadStatus status = Begin(own, {picture.width, picture.height});
  if (!status.ok()) return status;
  const TexelRows rows = RowsOf(picture);
  for (std::uint32_t y = 0; y < rows.height; ++y) Row(rows.Row(y));
  return Finish();
}

// Every texel is handed over as 32-bit ARGB, whatever the file held.
LoadStatus PictureSink::Begin(TextureSize own, TextureSize rows) {
  // Filled in first, so the caller learns the file's size even when no texture can be made.
  if (info_ != nullptr) *info_ = D3DXIMAGE_INFO{own.width, own.height, 1, 1, D3DFMT_A8R8G8B8};
  const TextureSize size = TextureSizeFor(own);
  LoadStatus status = CreateEmptyTexture(device_, size, ChooseLevelCount(size, request_.mip_levels),
                                         request_.usage, request_.pool, texture_);
  if (!status.ok()) return status;
  top_.emplace(*texture_, 0, 0);
  if (!top_->status().ok()) {
    status = top_->status();
    top_.reset();
    texture_.reset();
    return status;
  }
  row_width_ = rows.width;
  scaler_.emplace(rows.width, rows.height, top_->rows());
  return Loaded();
}

// The colour key comes before the filter, so that a keyed texel's neighbours blend with its
// transparent black.
void PictureSink::Row(std::uint32_t* texels) {
  if (request_.colour_key != 0) {
    // Changes the caller's row in place, and only texels equal to the key in all 32 bits, alpha
    // included.
    std::replace(texels, texels + row_width_, request_.colour_key, D3DCOLOR{0});
  }
  scaler_->Push(texels);
}

LoadStatus PictureSink::Finish() {
  // Read before the scaler is dropped. The scaler was given top_'s rows, so it goes first, and
  // top_ goes before the lower levels are filled.
  const bool complete = scaler_->done();
  scaler_.reset();
  top_.reset();
  LoadStatus status =
      complete ? Loaded() : OtherFailure("the decoder stopped before the picture's last row");
  if (status.ok()) status = FillLowerLevels(*texture_);
  if (!status.ok()) texture_.reset();
  return status;
}

AdoptedRef<IDirect3DTexture8> PictureSink::TakeTexture() { return std::move(texture_); }

}  // namespace quorvale::d3dx8
