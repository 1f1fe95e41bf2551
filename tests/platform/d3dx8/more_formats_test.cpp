// The formats beyond bitmaps, PNG and JPEG, through the whole loader: each variant comes out in
// level 0 texel for texel (lossy WebP within a few steps), and each broken header is refused with
// its own reason before anything the size of its claims is allocated.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/d3dx8/support/loader_fixture.h"
#include "tests/support/picture_files.h"

namespace quorvale::d3dx8::testing {
namespace {

// Colours exact in every format here: each channel a multiple of 0x55 survives five bits, and the
// alpha is 0 or 255 where a format has one bit of it.
std::uint32_t Exact(int x, int y) {
  // The colour changes every two texels across and down: texel (4, 2) gives 2 + 3 * 1 = 5, the
  // yellow entry.
  static const std::uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu,
                                          0xFF000000u, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
  return colours[static_cast<std::size_t>((x / 2 + 3 * (y / 2)) % 8)];
}
// The x * 3 term vanishes modulo 3, so alpha changes by row alone: rows 0, 1 and 2 get 0x55, 0xAA
// and 0xFF. Swapped rows therefore show in alpha too.
std::uint32_t WithAlpha(int x, int y) {
  return (Exact(x, y) & 0xFFFFFF) | static_cast<std::uint32_t>(1 + (x * 3 + y) % 3) * 0x55u << 24;
}
// One colour, which lossy coding keeps within a few steps.
std::uint32_t Flat(int, int) { return 0xFFFEA500u; }
// A pattern that repeats every three texels never lines up with bytes of eight pixels. The raw PBM
// case is 11 wide, so its rows also end in a part-filled byte.
std::uint32_t BlackAndWhite(int x, int y) { return (x + y) % 3 == 0 ? 0xFF000000u : 0xFFFFFFFFu; }
// The multiplication copies one byte into all three channels: (2, 1) gives 87, so 0xFF575757. The
// largest picture here reaches 5 * 40 + 7 = 207, so the modulo never wraps.
std::uint32_t Grey(int x, int y) {
  return 0xFF000000u | 0x010101u * static_cast<std::uint32_t>((x * 40 + y * 7) % 256);
}
std::uint32_t Index(int x, int y) { return static_cast<std::uint32_t>((x + 2 * y) % 8); }

// Entry i is Exact's colour i, because Exact steps once every two texels. Alpha is stripped here
// and put back by Paletted, so the writers get plain RGB and the comparison gets opaque texels.
std::vector<std::uint32_t> Palette() {
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < 8; ++i) palette.push_back(Exact(2 * i, 0) & 0xFFFFFF);
  return palette;
}
std::uint32_t Paletted(int x, int y) { return 0xFF000000u | Palette()[Index(x, y)]; }

// Blocks of one colour pair, both exact in 5:6:5.
std::uint32_t Blocky(int x, int y) {
  // Each 4 x 4 block alternates red and blue or white and black by column. Two endpoint colours
  // cover a block, so no interpolated colour, which decoders may round differently, enters the
  // comparison.
  return (x / 4 + y / 4) % 2 == 0 ? ((x % 2 == 0) ? 0xFFFF0000u : 0xFF0000FFu)
                                  : ((x % 2 == 0) ? 0xFFFFFFFFu : 0xFF000000u);
}
// Only two alphas occur, 0xFF and 0x33, so a DXT5 block can hold both as its endpoints.
std::uint32_t BlockyAlpha(int x, int y) {
  return (Blocky(x, y) & 0xFFFFFF) | ((x + y) % 2 == 0 ? 0xFF000000u : 0x33000000u);
}
// DXT3 stores four bits of alpha, and n widens to n * 17: x + y = 5 gives 85, or 0x55. Multiples
// of 17 therefore survive exactly.
std::uint32_t BlockyAlpha4(int x, int y) {
  return (Blocky(x, y) & 0xFFFFFF) | static_cast<std::uint32_t>(((x + y) % 16) * 17) << 24;
}

// A comment right after maxval, as Netpbm reads it: it runs to the end of its line, and that line
// end is the one white-space byte before the raster.
ByteVector CommentAfterMaxValue(char kind, int max_value, const TexelValue& value) {
  // The file is written normally and its header then swapped for one such as "P6 5 3 255#c". The
  // raster bytes stay untouched, so a reader that takes one byte too many or too few shifts every
  // sample.
  ByteVector file = WritePnm(kind, 5, 3, max_value, value);
  const std::string header =
      std::string("P") + kind + "\n# made by the tests\n5 3\n" + std::to_string(max_value) + "\n";
  const std::string commented =
      std::string("P") + kind + " 5 3 " + std::to_string(max_value) + "#c\n";
  // The erase below removes header.size() bytes blindly, so the writer's header must match this
  // text exactly. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin())) << "the writer's header";
  file.erase(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header.size()));
  file.insert(file.begin(), commented.begin(), commented.end());
  return file;
}

// The expected picture is a function of x and y, usually the same one the writer was given. The
// tolerance applies to each channel separately, and 0 demands an exact match.
struct FormatCase {
  const char* name;
  ByteVector file;
  int width;
  int height;
  TexelValue expected;
  int tolerance = 0;
};

// In the TGA rows, the fifth argument is the descriptor byte: 0x20 stores the top row first, 0x10
// stores rows right to left, and the low bits count alpha bits. Whatever the stored order, the
// expected function stays in picture coordinates. The GIF's 256 lies beyond the palette's eight
// entries, so nothing becomes transparent there.
std::vector<FormatCase> FormatCases() {
  const auto pal = Palette();
  return {
      {"TgaTopDown32WithAlpha", WriteTga(2, 32, 5, 3, 0x28, WithAlpha), 5, 3, WithAlpha},
      {"TgaRightToLeft24", WriteTga(2, 24, 5, 3, 0x10, Exact), 5, 3, Exact},
      {"TgaRle32", WriteTga(10, 32, 7, 4, 0x08, WithAlpha), 7, 4, WithAlpha},
      {"Tga16", WriteTga(2, 16, 5, 3, 0x00, Exact), 5, 3, Exact},
      {"TgaGrey", WriteTga(3, 8, 6, 2, 0x00, Grey), 6, 2, Grey},
      {"TgaGreyRle", WriteTga(11, 8, 6, 2, 0x20, Grey), 6, 2, Grey},
      {"TgaMapped", WriteTga(1, 8, 5, 3, 0x00, Index, pal), 5, 3, Paletted},
      {"TgaMappedRle", WriteTga(9, 8, 9, 3, 0x20, Index, pal), 9, 3, Paletted},
      {"PbmPlain", WritePnm('1', 9, 3, 1, BlackAndWhite), 9, 3, BlackAndWhite},
      {"PbmRaw", WritePnm('4', 11, 3, 1, BlackAndWhite), 11, 3, BlackAndWhite},
      {"PgmPlain", WritePnm('2', 5, 3, 255, Grey), 5, 3, Grey},
      {"PgmRaw", WritePnm('5', 5, 3, 255, Grey), 5, 3, Grey},
      {"PgmRaw16", WritePnm('5', 5, 3, 65535, Grey), 5, 3, Grey},
      {"PpmPlain", WritePnm('3', 5, 3, 255, Exact), 5, 3, Exact},
      {"PpmRaw", WritePnm('6', 5, 3, 255, Exact), 5, 3, Exact},
      {"PpmRawMax15", WritePnm('6', 5, 3, 15, Exact), 5, 3, Exact},
      {"PpmRawCommentAfterMaxValue", CommentAfterMaxValue('6', 255, Exact), 5, 3, Exact},
      {"PgmRawCommentAfterMaxValue", CommentAfterMaxValue('5', 255, Grey), 5, 3, Grey},
      {"DdsArgb32", WriteDds(DdsKind::kArgb32, 5, 3, WithAlpha), 5, 3, WithAlpha},
      {"DdsRgb24", WriteDds(DdsKind::kRgb24, 5, 3, Exact), 5, 3, Exact},
      {"DdsRgb565", WriteDds(DdsKind::kRgb565, 5, 3, Exact), 5, 3, Exact},
      {"DdsArgb1555", WriteDds(DdsKind::kArgb1555, 5, 3, Exact), 5, 3, Exact},
      {"DdsDxt1", WriteDds(DdsKind::kDxt1, 8, 8, Blocky), 8, 8, Blocky},
      {"DdsDxt1OddSize", WriteDds(DdsKind::kDxt1, 6, 5, Blocky), 6, 5, Blocky},
      {"DdsDxt3", WriteDds(DdsKind::kDxt3, 8, 8, BlockyAlpha4), 8, 8, BlockyAlpha4},
      {"DdsDxt5", WriteDds(DdsKind::kDxt5, 8, 8, BlockyAlpha), 8, 8, BlockyAlpha},
      {"DdsWithMipsTakesTheFirst", WriteDds(DdsKind::kArgb32, 4, 4, WithAlpha, true), 4, 4,
       WithAlpha},
      {"Gif", WriteGif(7, 5, pal, Index), 7, 5, Paletted},
      {"GifFirstFrameOfTwo", WriteGif(7, 5, pal, Index, 256, 2), 7, 5, Paletted},
      {"WebpLossless", WriteWebp(7, 5, WithAlpha, true), 7, 5, WithAlpha},
      {"WebpLossy", WriteWebp(16, 16, Flat, false), 16, 16, Flat, 4},
      {"WebpAnimatedFirstFrame", WriteWebp(7, 5, Exact, true, 3), 7, 5, Exact},
  };
}

// GoogleTest finds this overload by the argument's type; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

// LoaderTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FormatTest : public LoaderTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, LevelZeroHoldsThePicture) {
  const FormatCase& c = GetParam();
  // Every format is stored under the same .bmp name, so the extension cannot help the loader and
  // only the contents can decide.
  WriteFile(folder_ / "cat.bmp", c.file);
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  ASSERT_EQ(hr, S_OK) << ErrorString(hr);
  const Picture level0 = ReadLevel(texture, 0);
  // ReadLevel has copied the texels, so the texture goes before the size checks. An early return
  // from those would otherwise leave it alive and fail TearDown's object count as well.
  texture->Release();
  ASSERT_EQ(level0.width, static_cast<std::uint32_t>(c.width));
  ASSERT_EQ(level0.height, static_cast<std::uint32_t>(c.height));
  int wrong = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const std::uint32_t got =
          level0.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      const std::uint32_t want = c.expected(x, y);
      for (int shift = 0; shift < 32; shift += 8) {
        const int diff = std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                  static_cast<int>((want >> shift) & 0xFF));
        // wrong counts channels, not texels, and only those beyond the tolerance; the first five
        // are reported. For the lossy case, a green of 0xA9 against 0xA5 differs by 4 and passes,
        // while 0xAA fails.
        if (diff > c.tolerance && wrong++ < 5) {
          ADD_FAILURE() << "texel " << x << ", " << y << std::hex << ": 0x" << got << " for 0x"
                        << want;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, FormatTest, ::testing::ValuesIn(FormatCases()),
                         [](const ::testing::TestParamInfo<FormatCase>& param) {
                           // The case's name becomes part of the test's name, so it must be unique
                           // and made of letters, digits and underscores.
                           return std::string(param.param.name);
                         });

// A GIF's transparent entry becomes alpha 0; the program shows the colour beneath regardless.
TEST_F(LoaderTest, AGifsTransparentColourBecomesAlpha) {
  // Entry 3 is the transparent one. Index reaches it at (3, 0) and (1, 1), so two of the eight
  // texels expect alpha 0 and the other six 0xFF.
  WriteFile(folder_ / "cat.bmp", WriteGif(4, 2, Palette(), Index, 3));
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(LoadAsTheProgramDoes("cat.bmp", &texture), S_OK);
  const Picture level0 = ReadLevel(texture, 0);
  texture->Release();
  for (std::uint32_t y = 0; y < 2; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) {
      const bool transparent = Index(static_cast<int>(x), static_cast<int>(y)) == 3;
      EXPECT_EQ(level0.At(x, y) >> 24, transparent ? 0u : 0xFFu) << x << ", " << y;
    }
  }
}

// A GIF whose file stops early is refused before anything the size of its picture is made: here
// it stops inside its colour table.
TEST_F(LoaderTest, AGifCutShortIsRefused) {
  ByteVector gif = WriteGif(30, 30, Palette(), Index);
  // A table of Palette's eight entries after the 13-byte header would end at byte 37, so byte 200
  // falls inside the table only while WriteGif writes a longer one.
  gif.resize(200);
  WriteFile(folder_ / "cat.bmp", gif);
  ExpectRefusedCheaply(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF),
                       {"ends before its pixels do", "colour table"});
}

// AddressSanitizer reserves more address space than any limit below would leave.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVALE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature. The test is nested because a preprocessor
// without that operator could not parse it, even behind a defined() in the same condition.
#define QUORVALE_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef QUORVALE_ADDRESS_SANITIZER
// The process may map only a little more than it has: the picture's 16 MB of texels are not there.
void LimitAddressSpace(std::size_t headroom) {
  long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) std::_Exit(2);
  std::fclose(statm);
  const rlim_t limit =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
  const rlimit bound{limit, limit};
  if (setrlimit(RLIMIT_AS, &bound) != 0) std::_Exit(2);
}

// The picture needs 2048 * 2048 * 4 bytes, 16 MB, against 8 MB of headroom. The file is written
// before the limit applies. Exit code 2 marks a failed setup and 1 a wrong result, and both fail
// the test.
TEST_F(LoaderTest, AWebpBeyondTheMemoryLeftIsOutOfMemory) {
  WriteFile(folder_ / "cat.bmp", WriteWebp(2048, 2048, Flat, true));
  EXPECT_EXIT(
      {
        LimitAddressSpace(std::size_t{8} << 20);
        IDirect3DTexture8* texture = nullptr;
        const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
        std::fprintf(stderr, "%s\n", ErrorString(hr).c_str());
        std::_Exit(hr == E_OUTOFMEMORY ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^out of memory\n$");
}
#endif

// Works on its own copy. A size beyond the file's end would pad it with zero bytes instead of
// cutting it.
ByteVector Cut(ByteVector file, std::size_t size) {
  file.resize(size);
  return file;
}

ByteVector Text(const std::string& text) { return ByteVector(text.begin(), text.end()); }

// The words must appear in the reason in the order given here.
struct BadCase {
  const char* name;
  ByteVector file;
  HRESULT result;
  std::vector<std::string> words;
};

const HRESULT kNotAPicture = D3DXERR_INVALIDDATA;
const HRESULT kTruncated = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
const HRESULT kTooLarge = D3DERR_NOTAVAILABLE;

std::vector<BadCase> BadCases() {
  ByteVector dds_dx10 = WriteDds(DdsKind::kDxt1, 4, 4, Blocky);
  // Offset 84 holds the FourCC. Starting from a DXT1 file means only the four letters have to
  // change.
  std::copy_n("DX10", 4, dds_dx10.begin() + 84);
  ByteVector dds_huge = WriteDds(DdsKind::kArgb32, 4, 4, Exact);
  // The height is little-endian at bytes 12 to 15, so byte 14 adds 65536 to the 4 rows.
  dds_huge[14] = 0x01;  // 65540 rows
  ByteVector gif_huge = WriteGif(4, 4, Palette(), Index);
  // Bytes 6 to 9 hold the screen's width and height, low byte first: 0xFF04 is 65284 on each side.
  gif_huge[7] = 0xFF;
  gif_huge[9] = 0xFF;
  // Each file breaks one thing, so its reason is unambiguous. The cut DDS should hold 16 * 16
  // blocks of 16 bytes plus a 128-byte header, 4224 in all. The plain PGM claims 268435456 samples
  // in a few characters and must fail on that count. The 70000 x 1 PPM has no raster either, yet
  // expects the size refusal, so the budget is checked before the missing pixels.
  return {
      {"TgaTrueColourOfEightBits",
       WriteTga(10, 8, 4, 4, 0x00, Grey),
       kNotAPicture,
       {"a TGA of 8-bit colours"}},
      {"TgaIndicesOfFourBytes",
       [] {
         ByteVector file = WriteTga(1, 8, 2, 2, 0x00, Index, Palette());
         // Byte 16 is the depth of a pixel, here an index into the colour map; the rest of the
         // file stays as written.
         file[16] = 32;
         return file;
       }(),
       kNotAPicture,
       {"32-bit indices"}},
      {"PpmRawCut",
       Cut(WritePnm('6', 50, 50, 255, Exact), 100),
       kTruncated,
       {"ends before", "100 of"}},
      {"PgmPlainBomb",
       Text("P2 16384 16384 255\n0 0 0\n"),
       kTruncated,
       {"ends before", "characters"}},
      {"PpmBeyondTheBudget", Text("P6 70000 1 255\n"), kTooLarge, {"70000 x 1", "decode budget"}},
      {"PpmMaxValueZero", Text("P6 1 1 0\nabc"), kNotAPicture, {"largest value is 0"}},
      {"PgmPlainNotANumber", Text("P2 2 1 255\n1 x\n"), kNotAPicture, {"not a number"}},
      {"PbmHeaderCut", Text("P4 12"), kTruncated, {"header is cut short"}},
      {"DdsCut", Cut(WriteDds(DdsKind::kDxt5, 64, 64, Blocky), 500), kTruncated, {"500 of 4224"}},
      {"DdsDx10", dds_dx10, kNotAPicture, {"DX10"}},
      {"DdsBeyondTheBudget", dds_huge, kTooLarge, {"decode budget"}},
      {"DdsHeaderCut", Cut(WriteDds(DdsKind::kDxt1, 4, 4, Blocky), 60), kTruncated, {"header"}},
      {"GifBeyondTheBudget", gif_huge, kTooLarge, {"65284 x 65284", "decode budget"}},
  };
}

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadFormatTest : public LoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadFormatTest, RefusedWithItsOwnResultAndReason) {
  // The same file name as in the good cases, because ExpectRefusedCheaply loads cat.bmp.
  WriteFile(folder_ / "cat.bmp", GetParam().file);
  ExpectRefusedCheaply(GetParam().result, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Causes, BadFormatTest, ::testing::ValuesIn(BadCases()),
                         [](const ::testing::TestParamInfo<BadCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quorvale::d3dx8::testing
