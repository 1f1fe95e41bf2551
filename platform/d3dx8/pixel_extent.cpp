#include "platform/d3dx8/pixel_extent.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace quorvale::d3dx8 {

namespace {

constexpr std::size_t kTgaHeaderSize = 18;
constexpr std::size_t kPngSignatureSize = 8;
constexpr std::size_t kPngChunkOverhead = 12;  // length, type and CRC
constexpr std::uint64_t kPngLongestChunk = 0x7FFFFFFF;

std::uint64_t BytesPerEntry(std::uint32_t bits) { return (bits + 7) / 8; }

bool RunLengthEncoded(std::uint32_t image_type) { return image_type >= 9; }

LoadStatus ShortBy(std::uint64_t needed, std::uint64_t size) {
  return Truncated("truncated file: " + std::to_string(size) + " of " + std::to_string(needed) +
                   " bytes");
}

// Packets of one header byte each: a run (top bit set) of one pixel repeated, or a raw stretch of
// up to 128 pixels. Packets may run on from one row into the next.
LoadStatus CheckTgaPackets(Bytes file, std::size_t at, std::uint64_t pixels,
                           std::uint64_t pixel_bytes) {
  std::uint64_t covered = 0;
  while (covered < pixels) {
    if (at >= file.size()) {
      return Truncated("its run-length data stops after " + std::to_string(covered) + " of " +
                       std::to_string(pixels) + " pixels");
    }
    const std::uint8_t packet = file[at];
    const std::uint64_t count = (packet & 0x7Fu) + 1u;
    const std::uint64_t stored = (packet & 0x80u) != 0 ? pixel_bytes : count * pixel_bytes;
    if (file.size() - at - 1 < stored) {
      return Truncated("its run-length data stops inside a packet, after " +
                       std::to_string(covered) + " of " + std::to_string(pixels) + " pixels");
    }
    at += 1 + stored;
    covered += count;
  }
  return Loaded();
}

// The four letters of a chunk's type, when they are letters.
std::string ChunkName(Bytes file, std::size_t at) {
  const auto type = file.subspan(at + 4, 4);
  const bool letters = std::all_of(type.begin(), type.end(), [](std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return letters ? std::string(type.begin(), type.end()) : std::string("unnamed");
}

}  // namespace

LoadStatus CheckTgaExtent(Bytes file) {
  const std::uint64_t id_bytes = file[0];
  const std::uint64_t map_bytes = file[1] == 0 ? 0 : Le16(file, 5) * BytesPerEntry(file[7]);
  const std::uint64_t pixels = std::uint64_t{Le16(file, 12)} * Le16(file, 14);
  const std::uint64_t pixel_bytes = BytesPerEntry(file[16]);
  const std::uint64_t data = kTgaHeaderSize + id_bytes + map_bytes;
  if (data > file.size()) return ShortBy(data, file.size());
  if (RunLengthEncoded(file[2])) {
    return CheckTgaPackets(file, static_cast<std::size_t>(data), pixels, pixel_bytes);
  }
  const std::uint64_t end = data + pixels * pixel_bytes;
  return end > file.size() ? ShortBy(end, file.size()) : Loaded();
}

LoadStatus CheckPngExtent(Bytes file) {
  std::size_t at = kPngSignatureSize;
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

}  // namespace quorvale::d3dx8
