/*
 * Builds bitmap files in memory from fields that are stored as given, without checking that they
 * agree. The info header and palette are assembled first, because their length decides the pixel
 * offset in the 14-byte file header that precedes them. Pixel data is packed separately by
 * PackRows, PackRawRows or EncodeRle8 and handed over in BmpFields. WriteBmp24 runs the whole path
 * for an ordinary picture.
 */
#include "tests/support/bmp_writer.h"

#include <fstream>

namespace quorvale::testing {

namespace {

void Put(ByteVector& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Expects out to be empty, since the resize below measures the header from the start of out. A
// 12-byte core header has 16-bit dimensions and ends after the bit depth.
void PutInfoHeader(ByteVector& out, const BmpFields& f) {
  Put(out, f.info_size, 4);
  if (f.info_size == 12) {
    Put(out, static_cast<std::uint32_t>(f.width), 2);
    Put(out, static_cast<std::uint32_t>(f.height), 2);
    Put(out, 1, 2);
    Put(out, f.bits, 2);
    return;
  }
  Put(out, static_cast<std::uint32_t>(f.width), 4);
  Put(out, static_cast<std::uint32_t>(f.height), 4);
  Put(out, 1, 2);
  Put(out, f.bits, 2);
  Put(out, f.compression, 4);
  Put(out, static_cast<std::uint32_t>(f.pixels.size()), 4);
  Put(out, 2835, 4);  // 72 dots per inch
  Put(out, 2835, 4);
  Put(out, static_cast<std::uint32_t>(f.palette.size()), 4);
  Put(out, 0, 4);
  // The masks fill bytes 40 to 55, so only a header of 56 bytes or more has room for all four.
  if (f.info_size >= 56) {
    for (std::uint32_t mask : f.masks) Put(out, mask, 4);
  }
  out.resize(f.info_size, 0);  // colour space and the rest left zero
  // With a 40-byte header the masks come after it and are not counted in info_size, so they are
  // added after the resize, which would otherwise cut them off.
  if (f.info_size == 40 && (f.compression == kBiBitfields || f.compression == kBiAlphaBitfields)) {
    const int count = f.compression == kBiAlphaBitfields ? 4 : 3;
    for (int i = 0; i < count; ++i) Put(out, f.masks[static_cast<std::size_t>(i)], 4);
  }
}

void PutPalette(ByteVector& out, const BmpFields& f) {
  const int entry = f.info_size == 12 ? 3 : 4;  // core headers keep three bytes a colour
  for (std::uint32_t colour : f.palette) Put(out, colour, entry);
}

std::uint8_t Channel5(std::uint32_t colour, int shift) { return (colour >> (shift + 3)) & 0x1F; }

// Below 8 bits a row must be filled from x = 0 rightwards, as a new byte starts only at a multiple
// of per_byte. At 4 bits, x = 5 is the second texel of its byte and gets shift 0. The value must
// fit in bits, or it spills into its left neighbour.
void PutTexel(ByteVector& row, int x, int bits, std::uint32_t value) {
  if (bits >= 8) {
    if (bits == 16) {
      // 0xFF8040 gives channels 31, 16 and 8, stored as 0x7E08.
      value = static_cast<std::uint32_t>(Channel5(value, 16) << 10 | Channel5(value, 8) << 5 |
                                         Channel5(value, 0));
    }
    Put(row, value, bits / 8);
    return;
  }
  const int per_byte = 8 / bits;
  if (x % per_byte == 0) row.push_back(0);
  const int shift = 8 - bits * (x % per_byte + 1);  // leftmost texel in the high bits
  row.back() = static_cast<std::uint8_t>(row.back() | (value << shift));
}

}  // namespace

ByteVector WriteBmp(const BmpFields& f) {
  ByteVector headers;
  PutInfoHeader(headers, f);
  PutPalette(headers, f);
  // 40 header bytes and no palette give 54. The file size below uses this offset even when
  // pixel_offset overrides the stored one.
  const auto offset = static_cast<std::uint32_t>(14 + headers.size());
  ByteVector out = {'B', 'M'};
  Put(out, offset + static_cast<std::uint32_t>(f.pixels.size()), 4);
  Put(out, 0, 4);
  Put(out, f.pixel_offset.value_or(offset), 4);
  out.insert(out.end(), headers.begin(), headers.end());
  out.insert(out.end(), f.pixels.begin(), f.pixels.end());
  return out;
}

namespace {

// Rows padded to four bytes, bottom row first unless top_down; put appends texel (x, y) to a row.
using PutTexelAt = std::function<void(ByteVector& row, int x, int y)>;

ByteVector PackPaddedRows(int width, int height, bool top_down, const PutTexelAt& put) {
  ByteVector out;
  for (int row = 0; row < height; ++row) {
    const int y = top_down ? row : height - 1 - row;
    ByteVector packed;
    for (int x = 0; x < width; ++x) put(packed, x, y);
    // Rounds up to a multiple of four: three 24-bit texels take 9 bytes and are padded to 12.
    packed.resize((packed.size() + 3) / 4 * 4, 0);
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

}  // namespace

ByteVector PackRows(int width, int height, int bits, bool top_down, const TexelValue& value) {
  return PackPaddedRows(width, height, top_down, [&](ByteVector& row, int x, int y) {
    PutTexel(row, x, bits, value(x, y));
  });
}

ByteVector PackRawRows(int width, int height, int bytes, bool top_down, const TexelValue& value) {
  return PackPaddedRows(width, height, top_down,
                        [&](ByteVector& row, int x, int y) { Put(row, value(x, y), bytes); });
}

ByteVector EncodeRle8(int width, int height, const TexelValue& index) {
  ByteVector out;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width;) {
      // The count is one byte, so 300 equal indices become runs of 255 and 45. A run is at least
      // 1, which keeps it distinct from the zero byte that starts an escape.
      int run = 1;
      while (x + run < width && run < 255 && index(x + run, y) == index(x, y)) ++run;
      Put(out, static_cast<std::uint32_t>(run), 1);
      Put(out, index(x, y), 1);
      x += run;
    }
    Put(out, 0, 1);  // end of line
    Put(out, 0, 1);
  }
  Put(out, 0, 1);  // end of bitmap
  Put(out, 1, 1);
  return out;
}

void WriteFile(const std::filesystem::path& path, const ByteVector& bytes) {
  // Binary mode keeps Windows from turning each 0x0A byte into two.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void WriteBmp24(const std::filesystem::path& path, const Pixels& picture) {
  BmpFields fields;
  fields.width = picture.width;
  fields.height = picture.height;
  fields.pixels = PackRows(picture.width, picture.height, 24, false,
                           [&picture](int x, int y) { return picture.At(x, y); });
  WriteFile(path, WriteBmp(fields));
}

}  // namespace quorvale::testing
