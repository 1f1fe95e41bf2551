// 16- and 32-bit bitmaps laid out by masks of their own, as careful writers and test suites make
// them: every channel is read through its mask and scaled to eight bits, whatever the order,
// width or position of the masks; masks no texel can be read by are refused with one reason.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/platform/d3dx8/support/loader_fixture.h"
#include "tests/support/bmp_writer.h"

namespace quorvale::d3dx8::testing {
namespace {

// Builds 2 x 2 bitmaps from a table of masks and raw texels, writes each to disk, loads it as a
// texture and compares either the decoded colours or the refusal. A table row flows through Write
// into a file named cat.bmp, then through LoadAsTheProgramDoes, and back through ReadLevel or
// ErrorString. The enum picks where the masks live: behind a 40-byte info header or inside a
// 124-byte V5 header. A last test cuts a file in the middle of its masks.
enum class Header { kInfoWithMasksAfter, kV5 };

struct MaskedBmp {
  const char* name;
  std::uint16_t bits;
  std::uint32_t compression;
  Header header;
  // A zero alpha mask means the bitmap has no alpha, and its texels are expected to come out
  // opaque.
  std::array<std::uint32_t, 4> masks;  // red, green, blue, alpha
  bool top_down;
  std::array<std::uint32_t, 4> texels;  // as stored, top row first, two a row
};

// Turns a table row into the bytes of a file. The masks and the compression go in unchecked, so
// the same path serves the good and the bad cases.
ByteVector Write(const MaskedBmp& bmp) {
  BmpFields fields;
  fields.info_size = bmp.header == Header::kV5 ? 124 : 40;
  fields.width = 2;
  // A negative height marks a bitmap stored top row first.
  fields.height = bmp.top_down ? -2 : 2;
  fields.bits = bmp.bits;
  fields.compression = bmp.compression;
  fields.masks = bmp.masks;
  fields.pixels = PackRawRows(2, 2, bmp.bits / 8, bmp.top_down, [&](int x, int y) {
    // Texels are listed top row first whatever the storage order, so (1, 1) is entry 2 * 1 + 1 =
    // 3.
    return bmp.texels[static_cast<std::size_t>(2 * y + x)];
  });
  return WriteBmp(fields);
}

struct GoodCase {
  MaskedBmp bmp;
  std::array<std::uint32_t, 4> expected;  // A8R8G8B8, top row first
};

// Each expected channel is round(value * 255 / largest value of its mask), worked out by hand.
std::vector<GoodCase> GoodCases() {
  // In Rgb16Masks565 the texel 0x8000 has red 16 of 31, and 16 * 255 / 31 = 131.6 rounds to 132,
  // or 0x84. In Rgba16Masks1924 the texel 0x8601 has alpha 8 of 15, green 256 of 511, blue 1 of 3
  // and a full red bit, giving 0x88FF8055. Texels such as 0xFFC0 under the 2-3-1 masks set only
  // bits outside every mask, and must come out black.
  const auto info = Header::kInfoWithMasksAfter;
  return {
      {{"Rgb32ShuffledBytes",
        32,
        kBiBitfields,
        info,
        {0xFF000000, 0x00000FF0, 0x00FF0000, 0},
        false,
        {0x12560340, 0xFFFF0FF0, 0x00000000, 0x0000000F}},
       {0xFF123456, 0xFFFFFFFF, 0xFF000000, 0xFF000000}},
      {{"Rgb16Masks565",
        16,
        kBiBitfields,
        info,
        {0xF800, 0x07E0, 0x001F, 0},
        false,
        {0xFFFF, 0x07E0, 0x8000, 0x0001}},
       {0xFFFFFFFF, 0xFF00FF00, 0xFF840000, 0xFF000008}},
      {{"Rgb16Masks231",
        16,
        kBiBitfields,
        info,
        {0x0030, 0x000E, 0x0001, 0},
        false,
        {0x0039, 0x0012, 0x0000, 0xFFC0}},
       {0xFFFF92FF, 0xFF552400, 0xFF000000, 0xFF000000}},
      {{"Rgb16Masks3103",
        16,
        kBiBitfields,
        info,
        {0xE000, 0x1FF8, 0x0007, 0},
        false,
        {0xB002, 0xFFFF, 0x0000, 0x1FF8}},
       {0xFFB68049, 0xFFFFFFFF, 0xFF000000, 0xFF00FF00}},
      {{"Rgb32Masks111110",
        32,
        kBiBitfields,
        info,
        {0xFFE00000, 0x001FFC00, 0x000003FF, 0},
        false,
        {0xFFE00200, 0x001FFC00, 0x00000000, 0xFFFFFFFF}},
       {0xFFFF0080, 0xFF00FF00, 0xFF000000, 0xFFFFFFFF}},
      {{"Rgb32Masks7187",
        32,
        kBiBitfields,
        info,
        {0xFE000000, 0x01FFFF80, 0x0000007F, 0},
        false,
        {0x8100007F, 0x01FFFF80, 0x00000000, 0xFE000000}},
       {0xFF8180FF, 0xFF00FF00, 0xFF000000, 0xFFFF0000}},
      {{"Rgba16Masks1924",
        16,
        kBiAlphaBitfields,
        info,
        {0x0001, 0x03FE, 0x0C00, 0xF000},
        false,
        {0x8601, 0xFFFF, 0x0000, 0x03FE}},
       {0x88FF8055, 0xFFFFFFFF, 0x00000000, 0x0000FF00}},
      {{"Rgba32V5ShuffledTopDown",
        32,
        kBiBitfields,
        Header::kV5,
        {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
        true,
        {0x30201080, 0x000000FF, 0xFFFFFFFF, 0x0000FF00}},
       {0x80102030, 0xFF000000, 0xFFFFFFFF, 0x00FF0000}},
  };
}

// googletest finds this by the argument's namespace, and prints the case name in failures instead
// of raw bytes.
void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.bmp.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class MaskedBmpTest : public LoaderTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(MaskedBmpTest, EveryChannelComesThroughItsMask) {
  WriteFile(folder_ / "cat.bmp", Write(GetParam().bmp));
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  ASSERT_EQ(hr, S_OK) << ErrorString(hr);
  const Picture level0 = ReadLevel(texture, 0);
  // Released before the size checks, since a failing ASSERT leaves the test at once and would leak
  // the texture.
  texture->Release();
  ASSERT_EQ(level0.width, 2u);
  ASSERT_EQ(level0.height, 2u);
  const std::vector<std::uint32_t> expected(GetParam().expected.begin(), GetParam().expected.end());
  EXPECT_EQ(level0.texels, expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskedBmpTest, ::testing::ValuesIn(GoodCases()),
                         [](const ::testing::TestParamInfo<GoodCase>& param) {
                           return std::string(param.param.bmp.name);
                         });

struct BadCase {
  MaskedBmp bmp;
  // A fragment of the reason, not the whole of it. Several faults share one sentence, so some
  // fragments also pin the texel size or the printed mask values.
  std::string words;
};

std::vector<BadCase> BadCases() {
  const auto info = Header::kInfoWithMasksAfter;
  // The texels are all zero because the masks alone must cause the refusal.
  const std::array<std::uint32_t, 4> texels{};
  return {
      {{"Overlapping", 16, kBiBitfields, info, {0xF800, 0x0FE0, 0x001F, 0}, false, texels},
       "overlap, have gaps or lie outside its 16-bit texels"},
      {{"WithAGap", 32, kBiBitfields, info, {0x00FF0000, 0x0000F0F0, 0x0000000F, 0}, false, texels},
       "masks 00FF0000, 0000F0F0, 0000000F and 00000000 that overlap, have gaps"},
      {{"OutsideTheTexel", 16, kBiBitfields, info, {0x001F0000, 0x07E0, 0x001F, 0}, false, texels},
       "lie outside its 16-bit texels"},
      {{"AlphaOverColour",
        32,
        kBiAlphaBitfields,
        info,
        {0x00FF0000, 0x0000FF00, 0x000000FF, 0x000000FF},
        false,
        texels},
       "overlap"},
      {{"NoColour", 32, kBiBitfields, info, {0, 0, 0, 0}, false, texels}, "select no colour"},
  };
}

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.bmp.name; }

class BadMaskTest : public LoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadMaskTest, RefusedWithOneReason) {
  WriteFile(folder_ / "cat.bmp", Write(GetParam().bmp));
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
  const std::string reason = ErrorString(hr);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix
  // without scanning the rest.
  EXPECT_EQ(reason.rfind("not a picture this program can read (a bitmap ", 0), 0u) << reason;
  EXPECT_NE(reason.find(GetParam().words), std::string::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(Masks, BadMaskTest, ::testing::ValuesIn(BadCases()),
                         [](const ::testing::TestParamInfo<BadCase>& param) {
                           return std::string(param.param.bmp.name);
                         });

TEST_F(LoaderTest, MasksCutOffByTheEndOfTheFileAreTruncation) {
  BmpFields fields;
  fields.bits = 32;
  fields.compression = kBiBitfields;
  fields.masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0};
  fields.pixel_offset = 14 + 40;  // the one texel overlaps the masks, so only they are cut
  ByteVector file = WriteBmp(fields);
  // Three masks take 12 bytes after the 54 bytes of headers. Keeping 6 leaves the red mask whole
  // and the green one half there.
  file.resize(14 + 40 + 6);
  WriteFile(folder_ / "cat.bmp", file);
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(ErrorString(hr), "ends before its pixels do (its header is cut short)");
}

}  // namespace
}  // namespace quorvale::d3dx8::testing
