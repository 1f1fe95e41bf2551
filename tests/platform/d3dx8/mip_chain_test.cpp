// Each level of the chain is the 2 x 2 box average of the one above.
#include <gtest/gtest.h>

#include "platform/d3dx8/mip_chain.h"

namespace quorvale::d3dx8 {
namespace {

// Texels are 0xAARRGGBB, row after row, and must number width x height: the vector replaces the
// blank one whole, and its length is not checked here.
Picture Make(std::uint32_t width, std::uint32_t height, std::vector<std::uint32_t> texels) {
  Picture picture = BlankPicture(width, height);
  picture.texels = std::move(texels);
  return picture;
}

TEST(HalfSizeTest, AveragesEachChannelRoundedToNearest) {
  // Channels 0+1+2+3 = 6 -> 1.5 rounds to 2; 0+0+0+1 -> 0.25 rounds to 0; 255 stays.
  const Picture top = Make(2, 2, {0xFF000000, 0xFF010100, 0xFF020000, 0xFF030001});
  const Picture half = HalfSize(top);
  ASSERT_EQ(half.width, 1u);
  ASSERT_EQ(half.height, 1u);
  EXPECT_EQ(half.At(0, 0), 0xFF020000u);
}

TEST(HalfSizeTest, AveragesEachBlockOnItsOwn) {
  // The two blocks are opposite in each channel, so a single texel taken from the wrong one would
  // show: alpha would come to (3 x 255 + 0) / 4 = 191 in place of 255.
  const Picture top = Make(4, 2,
                           {0xFF000000, 0xFF000000, 0x00FFFFFF, 0x00FFFFFF,  //
                            0xFF000000, 0xFF000000, 0x00FFFFFF, 0x00FFFFFF});
  const Picture half = HalfSize(top);
  ASSERT_EQ(half.width, 2u);
  ASSERT_EQ(half.height, 1u);
  EXPECT_EQ(half.At(0, 0), 0xFF000000u);
  EXPECT_EQ(half.At(1, 0), 0x00FFFFFFu);
}

TEST(HalfSizeTest, ASingleColumnAveragesRowsOnly) {
  // A width of 1 stays 1 rather than halving to 0, so each result is the mean of two rows: (0x10 +
  // 0x30) / 2 = 0x20 and (0 + 2) / 2 = 1.
  const Picture top = Make(1, 4, {0xFF000010, 0xFF000030, 0xFF000000, 0xFF000002});
  const Picture half = HalfSize(top);
  ASSERT_EQ(half.width, 1u);
  ASSERT_EQ(half.height, 2u);
  EXPECT_EQ(half.At(0, 0), 0xFF000020u);
  EXPECT_EQ(half.At(0, 1), 0xFF000001u);
}

TEST(HalfSizeTest, AnOddLastColumnIsDropped) {
  // 3 / 2 leaves one column, made of the first two texels. The white third one would raise red and
  // green above 0 if it were counted.
  const Picture top = Make(3, 1, {0xFF000010, 0xFF000030, 0xFFFFFFFF});
  const Picture half = HalfSize(top);
  ASSERT_EQ(half.width, 1u);
  EXPECT_EQ(half.At(0, 0), 0xFF000020u);
}

TEST(MipChainTest, BuildsTheAskedNumberOfLevels) {
  Picture top = BlankPicture(8, 2);
  // Both rows are alike, so averaging them changes nothing and the values below follow from the
  // columns alone.
  for (std::uint32_t x = 0; x < 8; ++x) top.At(x, 0) = top.At(x, 1) = 0xFF000000u | (x * 16);
  const std::vector<Picture> chain = BuildMipChain(top, 4);
  ASSERT_EQ(chain.size(), 4u);
  const std::uint32_t widths[] = {8, 4, 2, 1};
  const std::uint32_t heights[] = {2, 1, 1, 1};
  for (std::size_t level = 0; level < 4; ++level) {
    EXPECT_EQ(chain[level].width, widths[level]) << "level " << level;
    EXPECT_EQ(chain[level].height, heights[level]) << "level " << level;
  }
  EXPECT_EQ(chain[0].texels, top.texels);
  EXPECT_EQ(chain[1].At(0, 0), 0xFF000008u);  // (0 + 16) / 2
  // The levels hold 8, 40, 72, 104, then 24, 88, then 56 = 0x38. Each step divides evenly, so no
  // rounding builds up.
  EXPECT_EQ(chain[3].At(0, 0), 0xFF000038u);  // the mean of 0, 16, ..., 112
}

}  // namespace
}  // namespace quorvale::d3dx8
