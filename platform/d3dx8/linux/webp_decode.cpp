/*
 * Runs libwebp's animation decoder for a single frame and copies its canvas into picture, which
 * stays untouched on each failure return because it is assigned only after the frame has decoded.
 */
#include "platform/d3dx8/linux/webp_decode.h"

#include <webp/demux.h>

#include <bit>
#include <cstring>
#include <memory>

#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

// libwebp's blue, green, red, alpha bytes are exactly an A8R8G8B8 texel in memory.
static_assert(std::endian::native == std::endian::little);

struct DecoderDelete {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

}  // namespace

LoadStatus DecodeWebp(Bytes file, Picture& picture) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return OtherFailure("libwebp cannot be started");
  options.color_mode = MODE_BGRA;  // not premultiplied
  options.use_threads = 0;
  // This only points at the file's bytes, so they must outlive the decoder.
  const WebPData data{file.data(), file.size()};
  const std::unique_ptr<WebPAnimDecoder, DecoderDelete> decoder(
      WebPAnimDecoderNew(&data, &options));
  if (decoder == nullptr) return NotAPicture("libwebp cannot read it");
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) return NotAPicture("libwebp cannot read it");
  // The declared size is checked before a frame is decoded or the picture allocated.
  const LoadStatus size = CheckDeclaredSize(info.canvas_width, info.canvas_height);
  if (!size.ok()) return size;
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) {
    return NotAPicture("libwebp cannot decode its first frame");
  }
  picture = BlankPicture(info.canvas_width, info.canvas_height);
  // The canvas belongs to the decoder and goes with it, hence the copy; 3 x 2 pixels are 6 texels,
  // 24 bytes.
  std::memcpy(picture.texels.data(), canvas, picture.texels.size() * 4);
  return Loaded();
}

}  // namespace quorvale::d3dx8
