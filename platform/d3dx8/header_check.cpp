#include "platform/d3dx8/header_check.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "platform/d3dx8/formats/bmp_header.h"
#include "platform/d3dx8/formats/tga.h"

namespace quorvale::d3dx8 {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngIhdrEnd = 24;        // signature, chunk length and type, width, height
constexpr std::size_t kPngChunkOverhead = 12;  // length, type and CRC
constexpr std::uint64_t kPngLongestChunk = 0x7FFFFFFF;

// The four letters of a chunk's type, when they are letters.
std::string ChunkName(Bytes file, std::size_t at) {
  const auto type = file.subspan(at + 4, 4);
  const bool letters = std::all_of(type.begin(), type.end(), [](std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return letters ? std::string(type.begin(), type.end()) : std::string("unnamed");
}

std::optional<PictureKind> KindOf(Bytes file) {
  if (HasBmpSignature(file)) return PictureKind::kBmp;
  if (HasPngSignature(file)) return PictureKind::kPng;
  if (HasJpegSignature(file)) return PictureKind::kJpeg;
  if (LooksLikeTga(file)) return PictureKind::kTga;
  return std::nullopt;
}

LoadStatus CheckHeader(Bytes file, PictureKind kind) {
  if (kind == PictureKind::kJpeg) return Loaded();
  if (kind == PictureKind::kBmp) {
    BmpHeader header;
    return ParseBmpHeader(file, header);
  }
  const auto declared = kind == PictureKind::kPng ? DeclaredPngSize(file) : DeclaredTgaSize(file);
  if (declared) {
    const LoadStatus size = CheckDeclaredSize(declared->width, declared->height);
    if (!size.ok()) return size;
  }
  // Neither decoder says when the data ends early: one fills the gap with whatever memory held.
  return kind == PictureKind::kPng ? CheckPngExtent(file) : CheckTgaExtent(file);
}

}  // namespace

bool HasPngSignature(Bytes file) {
  return file.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), file.begin());
}

bool HasJpegSignature(Bytes file) {
  return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

std::optional<DeclaredSize> DeclaredPngSize(Bytes file) {
  if (!HasPngSignature(file) || file.size() < kPngIhdrEnd) return std::nullopt;
  if (!std::equal(file.begin() + 12, file.begin() + 16, "IHDR")) return std::nullopt;
  return DeclaredSize{Be32(file, 16), Be32(file, 20)};
}

LoadStatus CheckPngExtent(Bytes file) {
  std::size_t at = kPngSignature.size();
  while (file.size() - at >= kPngChunkOverhead) {
    const std::uint64_t length = Be32(file, at);
    if (length > kPngLongestChunk) return NotAPicture("a PNG chunk longer than PNG files allow");
    if (length > file.size() - at - kPngChunkOverhead) {
      return Truncated("its " + ChunkName(file, at) + " chunk would end at byte " +
                       std::to_string(at + kPngChunkOverhead + length) + " of a " +
                       std::to_string(file.size()) + "-byte file");
    }
    if (std::equal(file.begin() + at + 4, file.begin() + at + 8, "IEND")) return Loaded();
    at += static_cast<std::size_t>(kPngChunkOverhead + length);
  }
  if (at != file.size()) return Truncated("it stops inside the header of a chunk");
  // Without its end chunk the decoder reads what is there and says whether it was enough.
  return Loaded();
}

LoadStatus CheckPictureHeader(Bytes file, PictureKind& kind) {
  if (file.empty()) return NotAPicture("the file is empty");
  if (file.size() > static_cast<std::size_t>(INT_MAX)) return FileTooLarge(file.size(), INT_MAX);
  const std::optional<PictureKind> found = KindOf(file);
  if (!found) return NotAPicture("neither a bitmap nor a PNG, JPEG or TGA file");
  kind = *found;
  return CheckHeader(file, kind);
}

}  // namespace quorvale::d3dx8
