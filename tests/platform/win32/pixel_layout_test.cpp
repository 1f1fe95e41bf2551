// The frame's X8R8G8B8 pixels converted to the layouts true-colour displays have: each channel at
// its place and width, in the display's byte order.
#include "platform/win32/x11/pixel_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace quorvale::win32 {
namespace {

struct LayoutCase {
  const char* name;
  std::uint32_t red_mask;
  std::uint32_t green_mask;
  std::uint32_t blue_mask;
  int bits_per_pixel;
  bool most_significant_first;
  std::uint32_t source;                // X8R8G8B8
  std::vector<std::uint8_t> expected;  // the bytes of one pixel, in memory order
};

class PixelLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PixelLayouts, PutEachChannelAtItsPlaceAndWidth) {
  const LayoutCase& c = GetParam();
  const PixelLayout layout = PixelLayout::FromMasks(c.red_mask, c.green_mask, c.blue_mask,
                                                    c.bits_per_pixel, c.most_significant_first);
  ASSERT_TRUE(layout.Usable());
  // Two pixels, so that the step from one to the next is checked too.
  const std::array<std::uint32_t, 2> source{0x00000000u, c.source};
  std::vector<std::uint8_t> written(static_cast<std::size_t>(layout.BytesPerPixel()) * 2, 0xAA);
  layout.ConvertRow(source.data(), 2, written.data());
  const std::vector<std::uint8_t> second(written.begin() + layout.BytesPerPixel(), written.end());
  EXPECT_EQ(second, c.expected);
  for (int i = 0; i < layout.BytesPerPixel(); ++i) EXPECT_EQ(written[i], 0) << "byte " << i;
}

// 0x12 is 00010010, 0x80 is 10000000 and 0xFF is full: a 10-bit channel repeats the high bits
// below the value (0x12 -> 0001001000 = 0x048), a 5-bit one keeps the top five.
INSTANTIATE_TEST_SUITE_P(
    Displays, PixelLayouts,
    ::testing::Values(
        LayoutCase{"Rgb888",
                   0xFF0000,
                   0x00FF00,
                   0x0000FF,
                   32,
                   false,
                   0x001280FF,
                   {0xFF, 0x80, 0x12, 0x00}},
        LayoutCase{"Rgb888MostSignificantFirst",
                   0xFF0000,
                   0x00FF00,
                   0x0000FF,
                   32,
                   true,
                   0x001280FF,
                   {0x00, 0x12, 0x80, 0xFF}},
        LayoutCase{"Bgr888",
                   0x0000FF,
                   0x00FF00,
                   0xFF0000,
                   32,
                   false,
                   0x001280FF,
                   {0x12, 0x80, 0xFF, 0x00}},
        LayoutCase{
            "Packed24", 0xFF0000, 0x00FF00, 0x0000FF, 24, false, 0x001280FF, {0xFF, 0x80, 0x12}},
        // 0x12 -> 00010 (0x02), 0x80 -> 100000 (0x20), 0xFF -> 11111: 00010 100000 11111.
        LayoutCase{"Rgb565", 0xF800, 0x07E0, 0x001F, 16, false, 0x001280FF, {0x1F, 0x14}},
        // 0x12 -> 0x048, 0x80 -> 0x202, 0xFF -> 0x3FF: 0x048 << 20 | 0x202 << 10 | 0x3FF.
        LayoutCase{"Rgb101010",
                   0x3FF00000,
                   0x000FFC00,
                   0x000003FF,
                   32,
                   false,
                   0x001280FF,
                   {0xFF, 0x0B, 0x88, 0x04}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Reading the high 8 bits of a channel gives every value back: what a reader of a 10-bit display
// does, and why black and full intensity stay exact.
TEST(TenBitChannel, GivesEveryValueBackInItsHighBits) {
  const ChannelMask channel = ChannelMask::Of(0x3FF00000);
  EXPECT_EQ(channel.shift, 20);
  EXPECT_EQ(channel.bits, 10);
  for (std::uint32_t value = 0; value < 256; ++value) {
    EXPECT_EQ((channel.Place(value) >> 20) >> 2, value);
  }
  EXPECT_EQ(channel.Place(0xFF) >> 20, 0x3FFu);
}

TEST(PixelLayout, RefusesWhatItCannotWrite) {
  EXPECT_FALSE(PixelLayout::FromMasks(0xE0, 0x1C, 0x03, 8, false).Usable());  // 8-bit
  EXPECT_FALSE(PixelLayout::FromMasks(0, 0, 0, 32, false).Usable());          // no channels
  EXPECT_FALSE(PixelLayout::FromMasks(0xFF0000, 0xFF00, 0xFF, 16, false).Usable());
}

}  // namespace
}  // namespace quorvale::win32
