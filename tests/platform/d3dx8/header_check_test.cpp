// The sizes that PNG and TGA headers declare, read without decoding, and the sniffing of TGA
// files, which have no signature. JPEG sizes come from libjpeg: see jpeg_files_test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dx8/formats/tga.h"
#include "platform/d3dx8/header_check.h"

namespace quorvale::d3dx8 {
namespace {

using Bytes8 = std::vector<std::uint8_t>;

Bytes8 PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes8 file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back((value >> shift) & 0xFF);
  }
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
  if (colour_map == 1) file[7] = 24;  // the size of a colour-map entry
  return file;
}

void ExpectSize(const std::optional<DeclaredSize>& size, std::uint64_t width,
                std::uint64_t height) {
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, width);
  EXPECT_EQ(size->height, height);
}

TEST(DeclaredSizeTest, PngTakesTheSizeFromIhdr) {
  ExpectSize(DeclaredPngSize(PngHeader(100000, 3)), 100000, 3);
  Bytes8 other_chunk = PngHeader(5, 5);
  other_chunk[12] = 'X';
  EXPECT_FALSE(DeclaredPngSize(other_chunk));
  Bytes8 cut = PngHeader(5, 5);
  cut.pop_back();
  EXPECT_FALSE(DeclaredPngSize(cut));
}

TEST(DeclaredSizeTest, TgaHeadersMustHoldPossibleValues) {
  ExpectSize(DeclaredTgaSize(TgaHeader(0, 2, 24, 300, 200)), 300, 200);
  ExpectSize(DeclaredTgaSize(TgaHeader(1, 9, 8, 65535, 65535)), 65535, 65535);
  EXPECT_FALSE(DeclaredTgaSize(TgaHeader(0, 4, 24, 3, 2)));  // no such image type
  EXPECT_FALSE(DeclaredTgaSize(TgaHeader(1, 2, 24, 3, 2)));  // colour map on true colour
  EXPECT_FALSE(DeclaredTgaSize(TgaHeader(0, 2, 12, 3, 2)));  // no such depth
  EXPECT_FALSE(DeclaredTgaSize(TgaHeader(2, 2, 24, 3, 2)));  // no such colour-map kind
}

TEST(DeclaredSizeTest, TgaSniffingRefusesFieldsNoWriterLeaves) {
  Bytes8 map_without_map = TgaHeader(0, 2, 24, 3, 2);
  map_without_map[5] = 16;  // a colour-map length on a true-colour file
  EXPECT_FALSE(LooksLikeTga(map_without_map));
  Bytes8 no_entry_size = TgaHeader(1, 1, 8, 3, 2);
  no_entry_size[7] = 0;
  EXPECT_FALSE(LooksLikeTga(no_entry_size));
  Bytes8 interleaved = TgaHeader(0, 2, 24, 3, 2);
  interleaved[17] = 0x40;
  EXPECT_FALSE(LooksLikeTga(interleaved));
  Bytes8 top_down_with_alpha = TgaHeader(0, 2, 32, 3, 2);
  top_down_with_alpha[17] = 0x28;
  EXPECT_TRUE(LooksLikeTga(top_down_with_alpha));
}

TEST(DeclaredSizeTest, TextThatPassesTheTypeAndDepthTestsIsNoTga) {
  const std::string text = std::string("#\0\x02 hello world! This is only text.\n", 36);
  const Bytes8 file(text.begin(), text.end());
  ASSERT_EQ(file[2], 2);     // true colour, no colour map
  ASSERT_EQ(file[16], ' ');  // 32 bits a pixel
  EXPECT_FALSE(LooksLikeTga(file));
}

TEST(DeclaredSizeTest, TextIsNoneOfThem) {
  const std::string text = "This is a text file, not a picture at all.\n";
  const Bytes8 file(text.begin(), text.end());
  EXPECT_FALSE(HasPngSignature(file));
  EXPECT_FALSE(HasJpegSignature(file));
  EXPECT_FALSE(LooksLikeTga(file));
}

}  // namespace
}  // namespace quorvale::d3dx8
