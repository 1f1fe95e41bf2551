/*
 * Turns the bytes of a WebP file into a picture, or into a status that says why it could not. The
 * header is parsed first and its size checked before texel memory is reserved; its animation flag
 * then picks the still or the animated path. Both paths assign the caller's picture only after
 * libwebp has succeeded, so a failure leaves it as it was.
 */
#include "platform/d3dx8/linux/webp_decode.h"

#include <webp/decode.h>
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

// Meant for failing codes only: VP8_STATUS_OK would fall through to the last line and be reported
// as a failure.
LoadStatus Refusal(VP8StatusCode code) {
  if (code == VP8_STATUS_OUT_OF_MEMORY) return OutOfMemory();
  if (code == VP8_STATUS_NOT_ENOUGH_DATA) return Truncated("its compressed data stops early");
  return NotAPicture("libwebp cannot read it");
}

// A still picture is decoded straight into its own texels: libwebp holds no canvas of its own.
LoadStatus DecodeStill(Bytes file, const WebPBitstreamFeatures& features, Picture& picture) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return OtherFailure("libwebp cannot be started");
  Picture decoded = BlankPicture(static_cast<std::uint32_t>(features.width),
                                 static_cast<std::uint32_t>(features.height));
  config.options.use_threads = 0;
  config.output.colorspace = MODE_BGRA;  // not premultiplied
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(decoded.texels.data());
  // Stride and size are in bytes, four to a texel: a picture of 100 by 50 has a stride of 400 and
  // a size of 20000.
  config.output.u.RGBA.stride = static_cast<int>(decoded.width * 4);
  config.output.u.RGBA.size = decoded.texels.size() * 4;
  const VP8StatusCode code = WebPDecode(file.data(), file.size(), &config);
  // Frees only memory libwebp allocated itself. The external texels still belong to decoded, so
  // this is right after success and failure alike.
  WebPFreeDecBuffer(&config.output);
  if (code != VP8_STATUS_OK) return Refusal(code);
  picture = std::move(decoded);
  return Loaded();
}

// An animation through the demuxer, which composes its first frame on the canvas.
LoadStatus DecodeFirstFrame(Bytes file, Picture& picture) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return OtherFailure("libwebp cannot be started");
  options.color_mode = MODE_BGRA;  // not premultiplied
  options.use_threads = 0;
  const WebPData data{file.data(), file.size()};
  const std::unique_ptr<WebPAnimDecoder, DecoderDelete> decoder(
      WebPAnimDecoderNew(&data, &options));
  if (decoder == nullptr) return NotAPicture("libwebp cannot read it");
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) return NotAPicture("libwebp cannot read it");
  const LoadStatus size = CheckDeclaredSize(info.canvas_width, info.canvas_height);
  if (!size.ok()) return size;
  // Will point into memory the decoder owns, so it must not be freed here and is gone once the
  // decoder is deleted on return.
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) {
    return NotAPicture("libwebp cannot decode its first frame");
  }
  picture = BlankPicture(info.canvas_width, info.canvas_height);
  // The canvas has no padding between rows, so a single copy of width times height times 4 bytes
  // takes it whole.
  std::memcpy(picture.texels.data(), canvas, picture.texels.size() * 4);
  return Loaded();
}

}  // namespace

LoadStatus DecodeWebp(Bytes file, Picture& picture) {
  WebPBitstreamFeatures features;
  const VP8StatusCode code = WebPGetFeatures(file.data(), file.size(), &features);
  if (code != VP8_STATUS_OK) return Refusal(code);
  const LoadStatus size = CheckDeclaredSize(static_cast<std::uint64_t>(features.width),
                                            static_cast<std::uint64_t>(features.height));
  if (!size.ok()) return size;
  return features.has_animation ? DecodeFirstFrame(file, picture)
                                : DecodeStill(file, features, picture);
}

}  // namespace quorvale::d3dx8
