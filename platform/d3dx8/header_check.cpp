#include "platform/d3dx8/header_check.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorvale::d3dx8 {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngIhdrEnd = 24;        // signature, chunk length and type, width, height
constexpr std::size_t kPngChunkOverhead = 12;  // length, type and CRC
constexpr std::uint64_t kPngLongestChunk = 0x7FFFFFFF;
// Deflate turns no more than 258 bytes into fewer than two bits, so the rows of a PNG are at most
// this many times the size of its compressed data.
constexpr std::uint64_t kDeflateLargestRatio = 1032;

// The bytes of a PNG's rows once inflated: a filter byte and the samples of each row.
std::uint64_t PngRowBytes(Bytes file) {
  const std::uint64_t width = Be32(file, 16), height = Be32(file, 20);
  const std::uint64_t depth = file[24];
  const std::uint32_t colour_type = file[25];
  const std::uint64_t samples = colour_type == 2   ? 3
                                : colour_type == 4 ? 2
                                : colour_type == 6 ? 4
                                                   : 1;
  return height * (1 + (width * samples * depth + 7) / 8);
}

// The four letters of a chunk's type, when they are letters.
std::string ChunkName(Bytes file, std::size_t at) {
  const auto type = file.subspan(at + 4, 4);
  const bool letters = std::all_of(type.begin(), type.end(), [](std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return letters ? std::string(type.begin(), type.end()) : std::string("unnamed");
}

LoadStatus CheckSize(const std::optional<DeclaredSize>& declared) {
  return declared ? CheckDeclaredSize(declared->width, declared->height) : Loaded();
}

}  // namespace

bool HasPngSignature(Bytes file) {
  return file.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), file.begin());
}

bool HasJpegSignature(Bytes file) {
  return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

bool HasWebpSignature(Bytes file) {
  return file.size() >= 12 && std::equal(file.begin(), file.begin() + 4, "RIFF") &&
         std::equal(file.begin() + 8, file.begin() + 12, "WEBP");
}

std::optional<DeclaredSize> DeclaredWebpSize(Bytes file) {
  constexpr std::size_t kCanvas = 24;  // after RIFF, WEBP, the VP8X chunk's header and flags
  if (!HasWebpSignature(file) || file.size() < kCanvas + 6) return std::nullopt;
  if (!std::equal(file.begin() + 12, file.begin() + 16, "VP8X")) return std::nullopt;
  const auto field = [&](std::size_t at) {
    return (file[at] | file[at + 1] << 8 | static_cast<std::uint64_t>(file[at + 2]) << 16) + 1;
  };
  return DeclaredSize{field(kCanvas), field(kCanvas + 3)};
}

std::optional<DeclaredSize> DeclaredPngSize(Bytes file) {
  if (!HasPngSignature(file) || file.size() < kPngIhdrEnd) return std::nullopt;
  if (!std::equal(file.begin() + 12, file.begin() + 16, "IHDR")) return std::nullopt;
  return DeclaredSize{Be32(file, 16), Be32(file, 20)};
}

// Walks the chunks up to the end chunk; data too little for the rows it must hold is refused
// before a picture of that size is allocated. Without any data, or without its end chunk, the
// decoder reads what is there and says whether it was enough.
LoadStatus CheckPngExtent(Bytes file) {
  std::size_t at = kPngSignature.size();
  std::uint64_t compressed = 0;
  bool ended = false;
  while (!ended && file.size() - at >= kPngChunkOverhead) {
    if (at == kPngSignature.size() && ChunkName(file, at) != "IHDR") {
      return NotAPicture("a PNG signature followed by no PNG header");
    }
    const std::uint64_t length = Be32(file, at);
    if (length > kPngLongestChunk) return NotAPicture("a PNG chunk longer than PNG files allow");
    if (length > file.size() - at - kPngChunkOverhead) {
      return Truncated("its " + ChunkName(file, at) + " chunk would end at byte " +
                       std::to_string(at + kPngChunkOverhead + length) + " of a " +
                       std::to_string(file.size()) + "-byte file");
    }
    ended = ChunkName(file, at) == "IEND";
    if (ChunkName(file, at) == "IDAT") compressed += length;
    at += static_cast<std::size_t>(kPngChunkOverhead + length);
  }
  if (!ended && at != file.size()) return Truncated("it stops inside the header of a chunk");
  const bool sized = DeclaredPngSize(file).has_value() && file.size() >= kPngIhdrEnd + 2;
  if (sized && compressed > 0 && compressed * kDeflateLargestRatio < PngRowBytes(file)) {
    return Truncated("its " + std::to_string(compressed) +
                     " bytes of compressed data cannot hold " + std::to_string(PngRowBytes(file)) +
                     " bytes of rows");
  }
  return Loaded();
}

LoadStatus CheckPngHeader(Bytes file) {
  const LoadStatus status = CheckSize(DeclaredPngSize(file));
  return status.ok() ? CheckPngExtent(file) : status;
}

LoadStatus CheckWebpHeader(Bytes file) { return CheckSize(DeclaredWebpSize(file)); }

}  // namespace quorvale::d3dx8
