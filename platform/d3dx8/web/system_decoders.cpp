// A page lends the loader the browser's decoders for PNG, JPEG and WebP. The page decodes the
// file before the program starts, from the same bytes, into a WebGL texture uploaded without
// premultiplying, so that a picture with alpha keeps its stored colours (a 2D canvas
// premultiplies, which loses them). Here the page's texels are only taken over.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "platform/d3dx8/picture_sink.h"
#include "platform/d3dx8/system_decoders.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {
namespace {

// What the page decoded, as Module.quorvalePicture: {width, height, rgba} or {reason}.
// clang-format off
EM_JS(int, PagePictureWidth, (), {
  const picture = Module["quorvalePicture"];
  return picture && picture.rgba ? picture.width : -1;
});

EM_JS(int, PagePictureHeight, (), {
  const picture = Module["quorvalePicture"];
  return picture && picture.rgba ? picture.height : -1;
});

// Why the page has no picture, as a UTF-8 string the caller frees.
EM_JS(char*, PagePictureReason, (), {
  const picture = Module["quorvalePicture"];
  const reason = picture && picture.reason ? picture.reason : "the browser could not decode it";
  return stringToNewUTF8(reason);
});

// The page's R, G, B, A bytes as A8R8G8B8 texels, row by row from the top.
EM_JS(void, CopyPagePicture, (std::uint32_t* texels, int count), {
  const rgba = Module["quorvalePicture"].rgba;
  const out = HEAPU32.subarray(texels >> 2, (texels >> 2) + count);
  for (let i = 0; i < count; ++i) {
    const at = i * 4;
    out[i] = ((rgba[at + 3] << 24) | (rgba[at] << 16) | (rgba[at + 1] << 8) | rgba[at + 2]) >>> 0;
  }
});
// clang-format on

LoadStatus PageFailure() {
  char* reason = PagePictureReason();
  const std::string why = reason;
  free(reason);
  return NotAPicture(why);
}

LoadStatus TakePageDecoded(Bytes, PictureSink& sink) {
  const int width = PagePictureWidth();
  const int height = PagePictureHeight();
  if (width <= 0 || height <= 0) return PageFailure();
  const LoadStatus size =
      CheckDeclaredSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
  if (!size.ok()) return size;
  Picture picture =
      BlankPicture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  CopyPagePicture(picture.texels.data(), static_cast<int>(picture.texels.size()));
  const TextureSize own{picture.width, picture.height};
  return sink.TakePicture(std::move(picture), own);
}

}  // namespace

const SystemDecoders kSystemDecoders = {
    .png = TakePageDecoded,
    .jpeg = TakePageDecoded,
    .webp = TakePageDecoded,
};

}  // namespace quorvale::d3dx8
