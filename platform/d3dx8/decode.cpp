#include "platform/d3dx8/decode.h"

#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "platform/d3dx8/bmp_bitfields.h"
#include "platform/d3dx8/bmp_header.h"
#include "platform/d3dx8/declared_size.h"
#include "platform/d3dx8/jpeg_decode.h"
#include "platform/d3dx8/pixel_extent.h"
#include "platform/d3dx8/quiet_stderr.h"
#include "platform/d3dx8/sdl_surface.h"

namespace quorvale::d3dx8 {

namespace {

enum class Kind { kBmp, kPng, kJpeg, kTga, kUnknown };

Kind KindOf(Bytes file) {
  if (HasBmpSignature(file)) return Kind::kBmp;
  if (HasPngSignature(file)) return Kind::kPng;
  if (HasJpegSignature(file)) return Kind::kJpeg;
  if (LooksLikeTga(file)) return Kind::kTga;
  return Kind::kUnknown;
}

// What a PNG or TGA header tells before a decoder sees the file: its size against the device's
// limits and, where the decoder would not notice, whether all of its data is there.
LoadStatus CheckPngOrTga(Bytes file, Kind kind, const TextureLimits& limits) {
  const auto declared = kind == Kind::kPng ? DeclaredPngSize(file) : DeclaredTgaSize(file);
  if (declared) {
    const LoadStatus size = CheckDeclaredSize(declared->width, declared->height, limits);
    if (!size.ok()) return size;
  }
  return kind == Kind::kPng ? CheckPngExtent(file) : CheckTgaExtent(file);
}

// SDL keeps one error string for everything; it is read right after the call that set it.
LoadStatus DecoderFailure() {
  const std::string why = SDL_GetError();
  if (why == "Out of memory") return OutOfMemory();
  return NotAPicture(why.empty() ? "the decoder gave no reason" : why);
}

// Each format through its own loader: SDL_image's general entry points sniff every format they
// know in turn, and would hand a file that merely contains "<svg" to the SVG reader.
SDL_Surface* LoadWithLibrary(SDL_RWops* source, Kind kind) {
  switch (kind) {
    case Kind::kBmp:
      return SDL_LoadBMP_RW(source, 0);
    case Kind::kPng:
      return IMG_LoadPNG_RW(source);
    default:
      return IMG_LoadTGA_RW(source);
  }
}

SDL_Surface* DecodeWithLibrary(Bytes file, Kind kind) {
  SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (source == nullptr) return nullptr;
  // Only the PNG decoder prints its complaints.
  std::optional<QuietStderr> quiet;
  if (kind == Kind::kPng) quiet.emplace();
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

LoadStatus ToPicture(SDL_Surface& decoded, const TextureLimits& limits, Picture& picture) {
  const LoadStatus size = CheckDeclaredSize(static_cast<std::uint64_t>(decoded.w),
                                            static_cast<std::uint64_t>(decoded.h), limits);
  if (!size.ok()) return size;
  SDL_ClearError();
  const SurfacePtr argb(SDL_ConvertSurfaceFormat(&decoded, SDL_PIXELFORMAT_ARGB8888, 0));
  if (argb == nullptr) return DecoderFailure();
  picture = BlankPicture(static_cast<std::uint32_t>(argb->w), static_cast<std::uint32_t>(argb->h));
  CopyRows(*argb, picture);
  return Loaded();
}

LoadStatus DecodeWithSdl(Bytes file, Kind kind, const TextureLimits& limits, Picture& picture) {
  SDL_ClearError();
  const SurfacePtr decoded(DecodeWithLibrary(file, kind));
  if (decoded == nullptr) return DecoderFailure();
  return ToPicture(*decoded, limits, picture);
}

LoadStatus DecodeBmp(Bytes file, const TextureLimits& limits, Picture& picture) {
  BmpHeader header;
  const LoadStatus status = ParseBmpHeader(file, limits, header);
  if (!status.ok()) return status;
  if (HasBitfieldTexels(header)) return DecodeBitfields(file, header, picture);
  return DecodeWithSdl(file, Kind::kBmp, limits, picture);
}

}  // namespace

LoadStatus DecodePicture(Bytes file, const TextureLimits& limits, Picture& picture) {
  picture = Picture{};
  if (file.empty()) return NotAPicture("the file is empty");
  if (file.size() > static_cast<std::size_t>(INT_MAX)) return FileTooLarge(file.size(), INT_MAX);
  const Kind kind = KindOf(file);
  switch (kind) {
    case Kind::kUnknown:
      return NotAPicture("neither a bitmap nor a PNG, JPEG or TGA file");
    case Kind::kBmp:
      return DecodeBmp(file, limits, picture);
    case Kind::kJpeg:
      return DecodeJpeg(file, limits, picture);
    default: {
      const LoadStatus status = CheckPngOrTga(file, kind, limits);
      return status.ok() ? DecodeWithSdl(file, kind, limits, picture) : status;
    }
  }
}

}  // namespace quorvale::d3dx8
