#include "platform/d3dx8/header_check.h"

#include <climits>
#include <optional>
#include <string>

#include "platform/d3dx8/bmp_header.h"
#include "platform/d3dx8/declared_size.h"

namespace quorvale::d3dx8 {

namespace {

std::optional<PictureKind> KindOf(Bytes file) {
  if (HasBmpSignature(file)) return PictureKind::kBmp;
  if (HasPngSignature(file)) return PictureKind::kPng;
  if (HasJpegSignature(file)) return PictureKind::kJpeg;
  if (LooksLikeTga(file)) return PictureKind::kTga;
  return std::nullopt;
}

LoadStatus CheckHeader(Bytes file, PictureKind kind, const TextureLimits& limits) {
  if (kind == PictureKind::kBmp) {
    BmpHeader header;
    return ParseBmpHeader(file, limits, header);
  }
  const auto declared = kind == PictureKind::kPng    ? DeclaredPngSize(file)
                        : kind == PictureKind::kJpeg ? DeclaredJpegSize(file)
                                                     : DeclaredTgaSize(file);
  return declared ? CheckPictureSize(declared->width, declared->height, limits) : Loaded();
}

}  // namespace

LoadStatus CheckPictureSize(std::uint64_t width, std::uint64_t height,
                            const TextureLimits& limits) {
  if (width < 1 || height < 1) {
    return NotAPicture("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels");
  }
  if (width > limits.max_width || height > limits.max_height) {
    return TooLarge(width, height, limits);
  }
  return Loaded();
}

LoadStatus CheckPictureHeader(Bytes file, const TextureLimits& limits, PictureKind& kind) {
  if (file.empty()) return NotAPicture("the file is empty");
  if (file.size() > static_cast<std::size_t>(INT_MAX)) return FileTooLarge(file.size(), INT_MAX);
  const std::optional<PictureKind> found = KindOf(file);
  if (!found) return NotAPicture("neither a bitmap nor a PNG, JPEG or TGA file");
  kind = *found;
  return CheckHeader(file, kind, limits);
}

}  // namespace quorvale::d3dx8
