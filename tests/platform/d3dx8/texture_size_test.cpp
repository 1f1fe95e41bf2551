// The size of the top level and the length of the mipmap chain.
#include <gtest/gtest.h>

#include <d3dx8.h>

#include "platform/d3dx8/texture_size.h"

namespace quorvale::d3dx8 {
namespace {

// One call of ChooseTextureSize and its answer. In asked, 0 or D3DX_DEFAULT on an axis means the
// picture's own size there.
struct SizeCase {
  const char* name;
  TextureSize picture;
  TextureSize asked;
  TextureLimits limits;
  TextureSize expected;
};

// The limits are the greatest width and height, then whether sizes must be powers of two, then
// whether they must be square.
const TextureLimits kAnySize{4096, 4096, false, false};
const TextureLimits kPow2{4096, 4096, true, false};
const TextureLimits kPow2Square{4096, 4096, true, true};
// The greatest width is itself no power of two, so rounding up can pass it while the picture fits:
// 90 becomes 128, over 100, and falls back to 64.
const TextureLimits kSmallPow2{100, 64, true, false};

void PrintTo(const SizeCase& size, std::ostream* out) { *out << size.name; }

class TextureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TextureSizeTest, Chooses) {
  const SizeCase& c = GetParam();
  const TextureSize size = ChooseTextureSize(c.picture, c.asked, c.limits);
  EXPECT_EQ(size.width, c.expected.width);
  EXPECT_EQ(size.height, c.expected.height);
}

// The square case rounds first, 100 x 60 to 128 x 64, and takes 128 for both axes. HugeAskShrinks
// asks for more than 2^31, whose next power of two, 2^32, does not fit 32 bits; the answer must
// still be the device's 4096, while 3 rounds up to 4.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TextureSizeTest,
    ::testing::Values(
        SizeCase{"OwnSize", {100, 60}, {0, 0}, kAnySize, {100, 60}},
        SizeCase{"DefaultIsOwnSize", {100, 60}, {D3DX_DEFAULT, D3DX_DEFAULT}, kAnySize, {100, 60}},
        SizeCase{"Pow2RoundsUp", {100, 60}, {0, 0}, kPow2, {128, 64}},
        SizeCase{"Pow2KeepsPowersOfTwo", {128, 1}, {0, 0}, kPow2, {128, 1}},
        SizeCase{"AskedSize", {100, 60}, {30, 20}, kAnySize, {30, 20}},
        SizeCase{"AskedSizeRoundsUp", {100, 60}, {30, 20}, kPow2, {32, 32}},
        SizeCase{"OneAxisAsked", {100, 60}, {0, 10}, kAnySize, {100, 10}},
        SizeCase{"SquareTakesTheLonger", {100, 60}, {0, 0}, kPow2Square, {128, 128}},
        SizeCase{"LargerThanDeviceShrinks", {5000, 10}, {0, 0}, kAnySize, {4096, 10}},
        SizeCase{"RoundedPastDeviceFallsBack", {90, 40}, {0, 0}, kSmallPow2, {64, 64}},
        SizeCase{"HugeAskShrinks", {4, 4}, {0x80000001u, 3}, kPow2, {4096, 4}}),
    [](const ::testing::TestParamInfo<SizeCase>& param) { return param.param.name; });

// The longer axis sets the length, as the shorter one waits at 1: 128 x 64 has as many levels as
// 128 x 128, and 4096 = 2^12 gives 12 halvings and the top, 13.
TEST(ChainLengthTest, HalvesUntilBothAxesReachOne) {
  EXPECT_EQ(FullChainLength({1, 1}), 1u);
  EXPECT_EQ(FullChainLength({2, 1}), 2u);
  EXPECT_EQ(FullChainLength({128, 128}), 8u);
  EXPECT_EQ(FullChainLength({128, 64}), 8u);
  EXPECT_EQ(FullChainLength({100, 60}), 7u);  // 100 50 25 12 6 3 1
  EXPECT_EQ(FullChainLength({1, 4096}), 13u);
}

TEST(ChainLengthTest, AskedLevelsAreKeptWithinTheFullChain) {
  EXPECT_EQ(ChooseLevelCount({128, 128}, 0), 8u);
  EXPECT_EQ(ChooseLevelCount({128, 128}, D3DX_DEFAULT), 8u);
  EXPECT_EQ(ChooseLevelCount({128, 128}, 1), 1u);
  EXPECT_EQ(ChooseLevelCount({128, 128}, 3), 3u);
  // 4 x 4 has only the levels 4, 2 and 1, so nine asked become three.
  EXPECT_EQ(ChooseLevelCount({4, 4}, 9), 3u);
}

}  // namespace
}  // namespace quorvale::d3dx8
