// JPEG files through the whole loader: every colour model comes out in its colours, the size is
// the one libjpeg reads however the header is dressed, and the files made to stall start-up or to
// ask for gigabytes are refused with one reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3dx8/linux/jpeg_decode.h"
#include "tests/platform/d3dx8/support/loader_fixture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/jpeg_writer.h"

namespace quorvale::d3dx8::testing {
namespace {

constexpr std::uint32_t kOrange = 0xFFFEA500u;  // 254, 165, 0
// Flat areas at full quality come back within a step or two of what was written.
constexpr int kJpegTolerance = 3;

// Large flat quarters, so that the file stays small and the colours come back nearly exact.
std::uint32_t Quarters(int x, int y) {
  // The splits at 8 fall on the edges of JPEG's 8 x 8 blocks, so a block coded at full resolution
  // holds one colour and loses little.
  static const std::uint32_t colours[] = {kOrange, 0xFF2060C0u, 0xFF10A040u, 0xFFF0F0F0u};
  // The column adds 1 and the row adds 2: (8, 0) picks entry 1, (0, 8) entry 2 and (15, 15) entry
  // 3.
  return colours[(x >= 8 ? 1 : 0) + (y >= 8 ? 2 : 0)];
}

// Keeps the low byte alone, a bare level with no alpha: the four quarters become 0x00, 0xC0, 0x40
// and 0xF0.
std::uint32_t Grey(int x, int y) { return Quarters(x, y) & 0xFF; }

struct ColourCase {
  const char* name;
  JpegFields fields;
  std::function<std::uint32_t(int, int)> colour;
  // When set, colour returns one level from 0 to 255 instead of an ARGB value, and the test
  // spreads it over the channels.
  bool grey = false;
};

// The 16 x 16 size is relied on elsewhere: Quarters splits it in the middle and the colour test
// asserts it.
JpegFields Fields(JpegColours colours, bool progressive = false, bool adobe = true) {
  JpegFields fields;
  fields.width = 16;
  fields.height = 16;
  fields.colours = colours;
  fields.progressive = progressive;
  fields.adobe_marker = adobe;
  return fields;
}

// CmykInverted and CmykPlain differ only in the Adobe marker, yet both must come out in the same
// colours, so the loader has to tell the two conventions apart.
std::vector<ColourCase> ColourCases() {
  return {
      {"Rgb", Fields(JpegColours::kRgb), Quarters},
      {"Progressive", Fields(JpegColours::kRgb, true), Quarters},
      {"Grey", Fields(JpegColours::kGrey), Grey, true},
      {"CmykInverted", Fields(JpegColours::kCmyk), Quarters},
      {"CmykPlain", Fields(JpegColours::kCmyk, false, false), Quarters},
      {"Ycck", Fields(JpegColours::kYcck), Quarters},
      {"CmykProgressive", Fields(JpegColours::kCmyk, true), Quarters},
  };
}

// gtest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

// Shift 16 takes red, 8 green and 0 blue, so Channel(kOrange, 8) is 165.
int Channel(std::uint32_t texel, int shift) { return static_cast<int>((texel >> shift) & 0xFF); }

// LoaderTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class JpegColourTest : public LoaderTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(JpegColourTest, ComesOutInItsColours) {
  const ColourCase& c = GetParam();
  // The JPEG goes in under a .bmp name, so the load succeeds only if the content decides the
  // format.
  WriteFile(folder_ / "cat.bmp", WriteJpeg(c.fields, c.colour));
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  ASSERT_EQ(hr, S_OK) << ErrorString(hr);
  const Picture level0 = ReadLevel(texture, 0);
  // Released before the size checks, because a failed ASSERT returns at once and would leak the
  // texture.
  texture->Release();
  ASSERT_EQ(level0.width, 16u);
  ASSERT_EQ(level0.height, 16u);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint32_t got =
          level0.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      // Multiplying by 0x010101 copies the level into all three channels: 0xC0 becomes 0xFFC0C0C0.
      const std::uint32_t want = c.grey ? 0xFF000000u | 0x010101u * c.colour(x, y) : c.colour(x, y);
      // JPEG stores no alpha, so the texel must be fully opaque, with no tolerance.
      EXPECT_EQ(got >> 24, 0xFFu);
      for (int shift : {16, 8, 0}) {
        EXPECT_NEAR(Channel(got, shift), Channel(want, shift), kJpegTolerance)
            << "texel " << x << ", " << y << std::hex << ": 0x" << got << " for 0x" << want;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, JpegColourTest, ::testing::ValuesIn(ColourCases()),
                         [](const ::testing::TestParamInfo<ColourCase>& param) {
                           // gtest needs these names unique and made of letters, digits or
                           // underscores.
                           return std::string(param.param.name);
                         });

// A small valid file whose frame header is made to declare width x height.
JpegBytes Declaring(std::uint16_t width, std::uint16_t height, bool progressive = false) {
  JpegBytes file = WriteJpeg(Fields(JpegColours::kRgb, progressive), Quarters);
  // Starts past the two-byte start marker; the bound keeps the last byte written, at + 8, inside
  // the file.
  for (std::size_t at = 2; at + 9 < file.size(); ++at) {
    // 0xC0 opens a baseline frame and 0xC2 a progressive one.
    if (file[at] == 0xFF && (file[at + 1] == 0xC0 || file[at + 1] == 0xC2)) {
      // Two marker bytes, two of length and one of precision come first, then height before width,
      // high byte first: 32768 is written as 0x80, 0x00.
      file[at + 5] = static_cast<std::uint8_t>(height >> 8);
      file[at + 6] = static_cast<std::uint8_t>(height);
      file[at + 7] = static_cast<std::uint8_t>(width >> 8);
      file[at + 8] = static_cast<std::uint8_t>(width);
      return file;
    }
  }
  // ASSERT macros need a void function, so the failure is recorded and the file goes back
  // unchanged.
  ADD_FAILURE() << "no frame header";
  return file;
}

JpegBytes Cut(JpegBytes file, std::size_t size) {
  file.resize(size);
  return file;
}

struct BadJpeg {
  const char* name;
  JpegBytes file;
  HRESULT result;
  // Several words let a case pin down which check refused the file where the result code alone is
  // shared.
  std::vector<std::string> words;  // in the reason, in this order
};

const HRESULT kNotAPicture = D3DXERR_INVALIDDATA;
const HRESULT kTruncated = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
const HRESULT kTooLarge = D3DERR_NOTAVAILABLE;

// A valid progression of exactly that many scans, with no coefficient refined twice.
JpegBytes WithScans(int scans) {
  JpegFields fields = Fields(JpegColours::kRgb, true);
  // An exact count lets the tests stand on both sides of the limit: kMaxJpegScans loads, one more
  // is refused.
  fields.scans = scans;
  return WriteJpeg(fields, Quarters);
}

// Closes a cut file with an end-of-image marker, so that only its missing data gives the cut away.
JpegBytes WithEndMarker(JpegBytes file) {
  file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

std::vector<BadJpeg> BadJpegs() {
  const JpegBytes progressive = WriteJpeg(Fields(JpegColours::kRgb, true), Quarters);
  const JpegBytes baseline = WriteJpeg(Fields(JpegColours::kRgb), Quarters);
  // At four bytes a pixel this is 2^15 x 2^15 x 4 = 2^32 bytes, 4 GiB, a product that wraps to
  // zero in 32 bits.
  const char* huge = "too large: 32768 x 32768 pixels";
  // The cases hiding a huge frame put something odd before it, and the declared size must still be
  // found. A segment's length counts its own two bytes, so 2 is empty and the comment's 4 covers
  // "hi". ScanBomb expects "twice", so the repeated refinement is named and not the number of
  // scans.
  return {
      {"Huge", Declaring(32768, 32768), kTooLarge, {huge}},
      {"HugeBehindAJunkByte",
       InsertBeforeFrame(Declaring(32768, 32768), {0x00}),
       kTooLarge,
       {huge}},
      {"HugeBehindAnEmptyAppSegment",
       InsertBeforeFrame(Declaring(32768, 32768, true), {0xFF, 0xE1, 0x00, 0x02}),
       kTooLarge,
       {huge}},
      {"HugeBehindAnAppSegmentOfLengthZero",
       InsertBeforeFrame(Declaring(32768, 32768), {0xFF, 0xE1, 0x00, 0x00}),
       kTooLarge,
       {huge}},
      {"HugeBehindFillBytesAndAComment",
       InsertBeforeFrame(Declaring(65500, 65500), {0xFF, 0xFF, 0xFE, 0x00, 0x04, 'h', 'i'}),
       kTooLarge,
       {"too large: 65500 x 65500 pixels"}},
      {"ZeroWide", Declaring(0, 16), kNotAPicture, {"not a picture"}},
      {"ScanBomb", RepeatLastScan(progressive, 1000), kNotAPicture, {"not a picture", "twice"}},
      {"TooManyScans", WithScans(kMaxJpegScans + 1), kNotAPicture, {"more than 100 scans"}},
      {"CutInTheScan",
       Cut(baseline, baseline.size() / 2),
       kTruncated,
       {"ends before its pixels do"}},
      {"CutInTheHeader", Cut(baseline, 40), kTruncated, {"ends before its pixels do"}},
      {"CutWithAnEndMarker",
       WithEndMarker(Cut(baseline, baseline.size() - 30)),
       kTruncated,
       {"ends before its pixels do"}},
  };
}

void PrintTo(const BadJpeg& file, std::ostream* out) { *out << file.name; }

class BadJpegTest : public LoaderTest, public ::testing::WithParamInterface<BadJpeg> {};

TEST_P(BadJpegTest, RefusedWithItsOwnResultAndReason) {
  // The file must be in place first, as the check below is given only the result and the words.
  WriteFile(folder_ / "cat.bmp", GetParam().file);
  ExpectRefusedCheaply(GetParam().result, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Causes, BadJpegTest, ::testing::ValuesIn(BadJpegs()),
                         [](const ::testing::TestParamInfo<BadJpeg>& param) {
                           return std::string(param.param.name);
                         });

// A frame within the budget over the data of a small one: the walk over its scans finds the data
// short before any decoder spends the picture's memory.
TEST_F(LoaderTest, AFrameLargerThanItsDataIsRefusedAsCutShort) {
  // 2048 x 2048 needs 65536 blocks for each full-resolution component, while the 16 x 16 data
  // holds four.
  WriteFile(folder_ / "cat.bmp", Declaring(2048, 2048));
  ExpectRefusedCheaply(kTruncated, {"ends before its pixels do", "stops early"});
}

TEST_F(LoaderTest, AProgressionOfAsManyScansAsAllowedStillLoads) {
  WriteFile(folder_ / "cat.bmp", WithScans(kMaxJpegScans));
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  ASSERT_EQ(hr, S_OK) << ErrorString(hr);
  const Picture level0 = ReadLevel(texture, 0);
  texture->Release();
  // Two opposite corners suffice here: red near 254 at the top left, green near 240 at the bottom
  // right.
  EXPECT_NEAR(Channel(level0.At(0, 0), 16), Channel(kOrange, 16), kJpegTolerance);
  EXPECT_NEAR(Channel(level0.At(15, 15), 8), Channel(Quarters(15, 15), 8), kJpegTolerance);
}

}  // namespace
}  // namespace quorvale::d3dx8::testing
