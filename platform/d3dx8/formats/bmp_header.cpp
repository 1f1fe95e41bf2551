#include "platform/d3dx8/formats/bmp_header.h"

#include <climits>
#include <string>

#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

using namespace bmp;

constexpr std::uint32_t kSmallestInfoHeader = 16;  // width, height, planes and depth
constexpr std::uint32_t kInfoHeaderWithCompression = 20;

// The compressions we decode: none, RLE8, RLE4 and bit fields. A code we do not know must not be
// shown as the noise its bytes would make read as pixels.
LoadStatus CheckCompression(const BmpHeader& header) {
  const std::uint32_t code = header.compression;
  const bool os2 = header.info_size == kOs2InfoHeaderSize;
  if (code <= kBitfields && !(os2 && code == kBitfields)) return Loaded();
  if (code == kAlphaBitfields && !os2) return Loaded();
  const char* name = os2 && code == kBitfields ? "Huffman 1D"
                     : os2 && code == 4        ? "RLE24"
                     : code == 4               ? "JPEG"
                     : code == 5               ? "PNG"
                                               : nullptr;
  return NotAPicture(std::string("a bitmap compressed with ") +
                     (name != nullptr ? name : "code " + std::to_string(code)) +
                     ", which this program does not decode");
}

bool Uncompressed(std::uint32_t compression) {
  return compression == kRgb || compression == kBitfields || compression == kAlphaBitfields;
}

// OS/2 core headers hold unsigned 16-bit sizes; the others signed 32-bit ones.
void ReadInfoFields(Bytes file, BmpHeader& header) {
  const std::size_t info = kFileHeaderSize;
  if (header.info_size == kCoreHeaderSize) {
    header.width = Le16(file, info + 4);
    header.height = Le16(file, info + 6);
    header.bits_per_pixel = Le16(file, info + 10);
    return;
  }
  header.width = static_cast<std::int32_t>(Le32(file, info + 4));
  header.height = static_cast<std::int32_t>(Le32(file, info + 8));
  header.bits_per_pixel = Le16(file, info + 14);
  if (header.info_size >= kInfoHeaderWithCompression) header.compression = Le32(file, info + 16);
}

LoadStatus ReadFields(Bytes file, BmpHeader& header) {
  if (file.size() < kFileHeaderSize + 4) return Truncated("its header is cut short");
  header.pixel_offset = Le32(file, 10);
  header.info_size = Le32(file, kFileHeaderSize);
  if (header.info_size != kCoreHeaderSize && header.info_size < kSmallestInfoHeader) {
    return NotAPicture("a bitmap header of an unknown kind");
  }
  if (file.size() - kFileHeaderSize < header.info_size) return Truncated("its header is cut short");
  ReadInfoFields(file, header);
  return Loaded();
}

LoadStatus CheckSize(const BmpHeader& header) {
  if (header.width < 1) {
    return NotAPicture("a bitmap " + std::to_string(header.width) + " pixels wide");
  }
  if (header.height == 0 || header.height == INT_MIN) {
    return NotAPicture("a bitmap " + std::to_string(header.height) + " rows high");
  }
  return CheckDeclaredSize(static_cast<std::uint64_t>(header.width), header.rows());
}

// Rows of uncompressed pixels are padded to four bytes; compressed ones have no length to check
// before decoding.
LoadStatus CheckExtent(const BmpHeader& header, std::uint64_t file_size) {
  if (header.pixel_offset >= file_size) {
    return Truncated("its pixels would start at byte " + std::to_string(header.pixel_offset) +
                     " of a " + std::to_string(file_size) + "-byte file");
  }
  if (!Uncompressed(header.compression) || header.bits_per_pixel == 0 ||
      header.bits_per_pixel > 32) {
    return Loaded();
  }
  const std::uint64_t stride =
      (static_cast<std::uint64_t>(header.width) * header.bits_per_pixel + 31) / 32 * 4;
  const std::uint64_t end = header.pixel_offset + stride * header.rows();
  if (end > file_size) {
    return Truncated("truncated file: " + std::to_string(file_size) + " of " + std::to_string(end) +
                     " bytes");
  }
  return Loaded();
}

}  // namespace

bool HasBmpSignature(Bytes file) { return file.size() >= 2 && file[0] == 'B' && file[1] == 'M'; }

// Text that begins with "BM" is no bitmap cut short: the header's size must be one of a bitmap's.
bool LooksLikeBmp(Bytes file) {
  if (!HasBmpSignature(file) || file.size() < kFileHeaderSize + 4) return false;
  const std::uint32_t size = Le32(file, kFileHeaderSize);
  for (std::uint32_t known : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    if (size == known) return true;
  }
  return false;
}

LoadStatus ParseBmpHeader(Bytes file, BmpHeader& header) {
  header = BmpHeader{};
  if (!HasBmpSignature(file)) return NotAPicture("no bitmap signature");
  LoadStatus status = ReadFields(file, header);
  if (status.ok()) status = CheckSize(header);
  if (status.ok()) status = CheckCompression(header);
  if (status.ok()) status = CheckExtent(header, file.size());
  return status;
}

}  // namespace quorvale::d3dx8
