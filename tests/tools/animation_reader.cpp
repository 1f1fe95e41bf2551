/*
 * Decodes a WebP or GIF file into the same Animation, so one set of checks fits both. libwebp
 * hands over finished canvases with running end times, while for GIF the canvas is built up by
 * DrawOver and the delays are summed. Both decoders set decoded last and return an empty result
 * when decoding fails, so check it before the frames. ExpectedEnds works out the times to compare
 * ends_ms with.
 */
#include "tests/tools/animation_reader.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/support/scratch_folder.h"

namespace quorvale::testing {

namespace {

struct DecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};

// Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
std::uint32_t Opaque(const GifColorType& colour) {
  return 0xFF000000u | std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 |
         colour.Blue;
}

// NETSCAPE2.0's loop count, or 1 (play once) when there is none.
std::uint32_t LoopCount(const GifFileType& gif) {
  // giflib keeps the extensions that precede an image with that image, so the count is sought on
  // the first one; DecodeGif has already made sure there is one.
  for (int i = 0; i < gif.SavedImages[0].ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = gif.SavedImages[0].ExtensionBlocks[i];
    const bool application = block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                             std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0;
    if (application && i + 1 < gif.SavedImages[0].ExtensionBlockCount) {
      const ExtensionBlock& data = gif.SavedImages[0].ExtensionBlocks[i + 1];
      // The block after the name holds a 1 and then the count, low byte first: 1, 0x2C, 0x01 gives
      // 300.
      if (data.ByteCount == 3 && data.Bytes[0] == 1) return data.Bytes[1] | data.Bytes[2] << 8;
    }
  }
  return 1;
}

// Draws the image's rectangle over the canvas; its transparent pixels leave the canvas as it was.
bool DrawOver(const GifFileType& gif, int index, Pixels& canvas) {
  const SavedImage& image = gif.SavedImages[index];
  const GifImageDesc& desc = image.ImageDesc;
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif.SColorMap;
  GraphicsControlBlock control{};
  // These defaults hold for an image without a graphics control block: no transparent index and,
  // from the zeroed struct, an unspecified disposal.
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(const_cast<GifFileType*>(&gif), index, &control);
  // Only "leave it as it is" is drawn here; any other disposal is refused rather than guessed.
  const bool kept =
      control.DisposalMode == DISPOSAL_UNSPECIFIED || control.DisposalMode == DISPOSE_DO_NOT;
  if (!kept || map == nullptr || desc.Left + desc.Width > canvas.width ||
      desc.Top + desc.Height > canvas.height) {
    return false;
  }
  for (int y = 0; y < desc.Height; ++y) {
    for (int x = 0; x < desc.Width; ++x) {
      const int value = image.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
      // Tested before the range check, so a transparent index may lie beyond the colour map.
      if (value == control.TransparentColor) continue;
      if (value >= map->ColorCount) return false;
      canvas.At(desc.Left + x, desc.Top + y) = Opaque(map->Colors[value]);
    }
  }
  return true;
}

}  // namespace

Animation DecodeWebp(const std::filesystem::path& file) {
  const std::string bytes = ReadFile(file);
  // This only points into bytes, which is declared before the decoder and so outlives it.
  const WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return {};
  options.color_mode = MODE_BGRA;  // A8R8G8B8 on a little-endian machine
  const std::unique_ptr<WebPAnimDecoder, DecoderDeleter> decoder(
      WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info{};
  if (decoder == nullptr || !WebPAnimDecoderGetInfo(decoder.get(), &info)) return {};
  Animation animation;
  animation.loop_count = info.loop_count;
  const WebPDemuxer* demuxer = WebPAnimDecoderGetDemuxer(decoder.get());
  animation.animated = (WebPDemuxGetI(demuxer, WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG) != 0;
  const int width = static_cast<int>(info.canvas_width);
  const int height = static_cast<int>(info.canvas_height);
  while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
    std::uint8_t* canvas = nullptr;
    int end_ms = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &end_ms)) return {};
    Pixels frame = Filled(width, height, 0);
    // The canvas belongs to the decoder, which reuses it for the next frame, so each one is copied
    // out.
    std::memcpy(frame.values.data(), canvas, frame.values.size() * sizeof(std::uint32_t));
    animation.frames.push_back(std::move(frame));
    animation.ends_ms.push_back(end_ms);
  }
  animation.decoded = true;
  return animation;
}

GifFile DecodeGif(const std::filesystem::path& file) {
  int error = 0;
  const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(file.c_str(), &error));
  if (gif == nullptr || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return {};
  GifFile decoded;
  if (gif->SColorMap != nullptr) {
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      decoded.palette.push_back(Opaque(gif->SColorMap->Colors[i]));
    }
  }
  Animation& animation = decoded.animation;
  animation.animated = gif->ImageCount > 1;
  animation.loop_count = LoopCount(*gif);
  // Opaque black shows wherever no image has drawn yet.
  Pixels canvas = Filled(gif->SWidth, gif->SHeight, 0xFF000000u);
  int end_ms = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    decoded.local_palettes += gif->SavedImages[i].ImageDesc.ColorMap != nullptr;
    if (!DrawOver(*gif, i, canvas)) return {};
    GraphicsControlBlock control{};
    // GIF delays are in hundredths of a second: delays of 100 and 25 give ends of 1000 and 1250
    // ms. An image without a control block adds nothing.
    if (DGifSavedExtensionToGCB(gif.get(), i, &control) == GIF_OK) end_ms += control.DelayTime * 10;
    animation.frames.push_back(canvas);
    animation.ends_ms.push_back(end_ms);
  }
  animation.decoded = true;
  return decoded;
}

std::vector<int> ExpectedEnds(int frames, int frame_ms, int held_ms) {
  std::vector<int> ends;
  for (int i = 0; i < frames; ++i) {
    // With the default times, four frames end at 1000, 1250, 1500 and 2500; a single frame is both
    // first and last but is held once, ending at 1000.
    const bool held = i == 0 || i == frames - 1;
    ends.push_back((ends.empty() ? 0 : ends.back()) + (held ? held_ms : frame_ms));
  }
  return ends;
}

}  // namespace quorvale::testing
