// The sizes that PNG, JPEG and TGA headers declare, read without decoding.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3dx8/declared_size.h"

namespace quorvale::d3dx8 {
namespace {

using Bytes8 = std::vector<std::uint8_t>;

// Signature, chunk length 13 and the IHDR name, then both sizes high byte first. It stops right
// after the height, at 24 bytes, so dropping one byte already damages the height.
Bytes8 PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes8 file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back((value >> shift) & 0xFF);
  }
  return file;
}

// SOI, an APP0 segment, fill bytes, then a baseline frame header.
Bytes8 JpegHeader(std::uint8_t frame_marker, std::uint16_t width, std::uint16_t height) {
  // The APP0 length of 4 counts its own two bytes, leaving 'J', 'F' as payload. The frame's 11 is
  // likewise 2 for itself, 1 for precision, 4 for the sizes and 4 for one component.
  Bytes8 file = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xFF, 0xFF, frame_marker, 0, 11, 8};
  // JPEG stores the height before the width, so a reader that swaps them fails on 640 x 480.
  for (std::uint16_t value : {height, width}) {
    file.push_back(static_cast<std::uint8_t>(value >> 8));
    file.push_back(static_cast<std::uint8_t>(value & 0xFF));
  }
  file.insert(file.end(), {1, 1, 0x11, 0});
  return file;
}

Bytes8 TgaHeader(std::uint8_t colour_map, std::uint8_t type, std::uint8_t depth,
                 std::uint16_t width, std::uint16_t height) {
  Bytes8 file(18, 0);
  file[1] = colour_map;
  file[2] = type;
  file[12] = static_cast<std::uint8_t>(width & 0xFF);
  file[13] = static_cast<std::uint8_t>(width >> 8);
  file[14] = static_cast<std::uint8_t>(height & 0xFF);
  file[15] = static_cast<std::uint8_t>(height >> 8);
  file[16] = depth;
  return file;
}

void ExpectSize(const std::optional<DeclaredSize>& size, std::uint64_t width,
                std::uint64_t height) {
  // The assertion returns from this helper before an empty optional could be dereferenced.
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, width);
  EXPECT_EQ(size->height, height);
}

TEST(DeclaredSizeTest, PngTakesTheSizeFromIhdr) {
  ExpectSize(DeclaredPngSize(PngHeader(100000, 3)), 100000, 3);
  Bytes8 other_chunk = PngHeader(5, 5);
  // Byte 12 is the first letter of the chunk name, so the sizes are intact but no longer belong to
  // an IHDR.
  other_chunk[12] = 'X';
  EXPECT_FALSE(DeclaredPngSize(other_chunk));
  Bytes8 cut = PngHeader(5, 5);
  cut.pop_back();
  EXPECT_FALSE(DeclaredPngSize(cut));
}

TEST(DeclaredSizeTest, JpegFindsTheFrameHeaderPastOtherSegments) {
  ExpectSize(DeclaredJpegSize(JpegHeader(0xC0, 640, 480)), 640, 480);
  ExpectSize(DeclaredJpegSize(JpegHeader(0xC2, 65535, 7)), 65535, 7);  // progressive
}

TEST(DeclaredSizeTest, JpegTablesAreNotFrames) {
  // 0xC4 lies among the frame markers 0xC0 to 0xCF, so a plain range check would read 640 x 480
  // out of this segment.
  EXPECT_FALSE(DeclaredJpegSize(JpegHeader(0xC4, 640, 480)));  // a Huffman table segment
}

TEST(DeclaredSizeTest, JpegCutShortDeclaresNothing) {
  Bytes8 file = JpegHeader(0xC0, 640, 480);
  // The last 8 bytes are the two sizes and the component data, so the file ends just after the
  // precision byte.
  file.resize(file.size() - 8);
  EXPECT_FALSE(DeclaredJpegSize(file));
}

TEST(DeclaredSizeTest, TgaHeadersMustHoldPossibleValues) {
  ExpectSize(DeclaredTgaSize(TgaHeader(0, 2, 24, 300, 200)), 300, 200);
  // Type 9 is run-length coded with a colour map, and 65535 is the most a 16-bit size field can
  // hold.
  ExpectSize(DeclaredTgaSize(TgaHeader(1, 9, 8, 65535, 65535)), 65535, 65535);
  EXPECT_FALSE(DeclaredTgaSize(TgaHeader(0, 4, 24, 3, 2)));  // no such image type
  EXPECT_FALSE(DeclaredTgaSize(TgaHeader(1, 2, 24, 3, 2)));  // colour map on true colour
  EXPECT_FALSE(DeclaredTgaSize(TgaHeader(0, 2, 12, 3, 2)));  // no such depth
  EXPECT_FALSE(DeclaredTgaSize(TgaHeader(2, 2, 24, 3, 2)));  // no such colour-map kind
}

TEST(DeclaredSizeTest, TextIsNoneOfThem) {
  const std::string text = "This is a text file, not a picture at all.\n";
  const Bytes8 file(text.begin(), text.end());
  EXPECT_FALSE(HasPngSignature(file));
  EXPECT_FALSE(HasJpegSignature(file));
  // TGA has no signature at its start, so the header values must rule text out: here byte 1 is 'h'
  // and byte 2 is 'i', neither a possible colour-map kind nor image type.
  EXPECT_FALSE(LooksLikeTga(file));
}

}  // namespace
}  // namespace quorvale::d3dx8
