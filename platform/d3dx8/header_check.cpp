#include "platform/d3dx8/header_check.h"

#include <climits>
#include <optional>

#include "platform/d3dx8/declared_size.h"
#include "platform/d3dx8/formats/bmp_header.h"
#include "platform/d3dx8/pixel_extent.h"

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
  if (kind == PictureKind::kJpeg) return Loaded();
  if (kind == PictureKind::kBmp) {
    BmpHeader header;
    return ParseBmpHeader(file, limits, header);
  }
  const auto declared = kind == PictureKind::kPng ? DeclaredPngSize(file) : DeclaredTgaSize(file);
  if (declared) {
    const LoadStatus size = CheckDeclaredSize(declared->width, declared->height, limits);
    if (!size.ok()) return size;
  }
  // Neither decoder says when the data ends early: one fills the gap with whatever memory held.
  return kind == PictureKind::kPng ? CheckPngExtent(file) : CheckTgaExtent(file);
}

}  // namespace

LoadStatus CheckPictureHeader(Bytes file, const TextureLimits& limits, PictureKind& kind) {
  if (file.empty()) return NotAPicture("the file is empty");
  if (file.size() > static_cast<std::size_t>(INT_MAX)) return FileTooLarge(file.size(), INT_MAX);
  const std::optional<PictureKind> found = KindOf(file);
  if (!found) return NotAPicture("neither a bitmap nor a PNG, JPEG or TGA file");
  kind = *found;
  return CheckHeader(file, kind, limits);
}

}  // namespace quorvale::d3dx8
