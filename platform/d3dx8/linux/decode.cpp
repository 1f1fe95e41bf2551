#include "platform/d3dx8/decode.h"

#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/d3dx8/linux/jpeg_decode.h"
#include "platform/d3dx8/linux/png_decode.h"
#include "platform/d3dx8/linux/quiet_stderr.h"
#include "platform/d3dx8/linux/sdl_surface.h"
#include "platform/d3dx8/linux/webp_decode.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

// SDL keeps one error string for everything; it is read right after the call that set it.
LoadStatus DecoderFailure() {
  const std::string why = SDL_GetError();
  if (why == "Out of memory") return OutOfMemory();
  return NotAPicture(why.empty() ? "the decoder gave no reason" : why);
}

// Each format through its own loader: SDL_image's general entry points sniff every format they
// know in turn, and would hand a file that merely contains "<svg" to the SVG reader.
SDL_Surface* LoadWithLibrary(SDL_RWops* source, PictureKind kind) {
  switch (kind) {
    case PictureKind::kGif:
      return IMG_LoadGIF_RW(source);  // the first frame, its transparent colour as a key
    default:
      return SDL_LoadBMP_RW(source, 0);
  }
}

SDL_Surface* DecodeWithLibrary(Bytes file, PictureKind kind) {
  SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (source == nullptr) return nullptr;
  const QuietStderr quiet;
  SDL_Surface* surface = LoadWithLibrary(source, kind);
  SDL_RWclose(source);
  return surface;
}

void CopyRows(const SDL_Surface& argb, Picture& picture) {
  const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * 4;
  const auto* source = static_cast<const std::uint8_t*>(argb.pixels);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    std::memcpy(&picture.At(0, y), source + static_cast<std::size_t>(y) * argb.pitch, row_bytes);
  }
}

LoadStatus ToPicture(SDL_Surface& decoded, Picture& picture) {
  const LoadStatus size = CheckDeclaredSize(static_cast<std::uint64_t>(decoded.w),
                                            static_cast<std::uint64_t>(decoded.h));
  if (!size.ok()) return size;
  SDL_ClearError();
  const SurfacePtr argb(SDL_ConvertSurfaceFormat(&decoded, SDL_PIXELFORMAT_ARGB8888, 0));
  if (argb == nullptr) return DecoderFailure();
  picture = BlankPicture(static_cast<std::uint32_t>(argb->w), static_cast<std::uint32_t>(argb->h));
  CopyRows(*argb, picture);
  return Loaded();
}

LoadStatus DecodeWithSdl(Bytes file, PictureKind kind, Picture& picture) {
  SDL_ClearError();
  const SurfacePtr decoded(DecodeWithLibrary(file, kind));
  if (decoded == nullptr) return DecoderFailure();
  return ToPicture(*decoded, picture);
}

}  // namespace

LoadStatus DecodePicture(Bytes file, PictureKind kind, PictureSink& sink) {
  if (kind == PictureKind::kJpeg) return DecodeJpeg(file, sink);
  Picture picture;
  LoadStatus status;
  if (kind == PictureKind::kPng) {
    status = DecodePng(file, picture);
  } else if (kind == PictureKind::kWebp) {
    status = DecodeWebp(file, picture);
  } else {
    status = DecodeWithSdl(file, kind, picture);
  }
  if (!status.ok()) return status;
  const TextureSize own{picture.width, picture.height};
  return sink.TakePicture(std::move(picture), own);
}

}  // namespace quorvale::d3dx8
