// Our bitmap reader against SDL's, which read every bitmap before ours did: every kind of file the
// tests' bitmap writer makes, and that SDL used to read for the loader, shows the same texels
// through the loader as SDL_LoadBMP gives, so that moving to our own reader changed no picture.
// (Texels laid out by masks, and Windows 16-bit ones, were ours already: bmp_bitfields_test.)
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/d3dx8/support/loader_fixture.h"

namespace quorvale::d3dx8::testing {
namespace {

// A different colour at every texel, with alpha that varies unless opaque.
std::uint32_t Colour(int x, int y) {
  // Each channel is cut to its low eight bits, so steep slopes wrap round: at (7, 0) red is 264,
  // kept as 8. Colour(1, 1) packs to 0x6435456B, alpha in the top byte.
  const auto r = static_cast<std::uint32_t>(37 * x + 11 * y + 5) & 0xFF;
  const auto g = static_cast<std::uint32_t>(59 * y + 3 * x + 7) & 0xFF;
  const auto b = static_cast<std::uint32_t>(17 * x * y + 90) & 0xFF;
  const auto a = static_cast<std::uint32_t>(29 * x + 71 * y) & 0xFF;
  return a << 24 | r << 16 | g << 8 | b;
}

// While read is false the picture is empty and means nothing, so callers check read first.
struct SdlPicture {
  bool read = false;
  Picture picture;
};

SdlPicture ReadWithSdl(const ByteVector& file) {
  SdlPicture result;
  // The stream reads straight from file's bytes, which therefore have to outlive the call. The
  // final 1 makes SDL close the stream itself, whether or not the load succeeds.
  SDL_Surface* surface =
      SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  if (surface == nullptr) return result;
  // SDL returns a surface in a format that depends on the file. Converting it to ARGB8888 gives
  // 32-bit values of the form 0xAARRGGBB, so the copy below needs no case for each depth.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (argb == nullptr) return result;
  result.read = true;
  result.picture =
      BlankPicture(static_cast<std::uint32_t>(argb->w), static_cast<std::uint32_t>(argb->h));
  for (std::uint32_t y = 0; y < result.picture.height; ++y) {
    // The pitch counts bytes and may exceed four times the width, so the row is found on a char
    // pointer before it is read as 32-bit texels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const char*>(argb->pixels) + y * static_cast<std::uint32_t>(argb->pitch));
    for (std::uint32_t x = 0; x < result.picture.width; ++x) result.picture.At(x, y) = row[x];
  }
  SDL_FreeSurface(argb);
  return result;
}

struct WriterCase {
  std::string name;
  ByteVector file;
};

// Colour gives the entries, with the top byte cleared to leave 0xRRGGBB. Entry 1 is Colour(1, 3)
// without its alpha, 0x4BBB8D.
std::vector<std::uint32_t> Palette(int entries) {
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < entries; ++i) palette.push_back(Colour(i, 3 * i) & 0xFFFFFF);
  return palette;
}

ByteVector Write(std::uint32_t info_size, int bits, int width, int height, bool top_down,
                 std::uint32_t compression, bool translucent) {
  BmpFields fields;
  fields.info_size = info_size;
  fields.width = width;
  // A negative height is how a bitmap says that its rows run from top to bottom. The packing calls
  // below take the positive height and the flag, so header and pixels have to be given the same
  // top_down.
  fields.height = top_down ? -height : height;
  fields.bits = static_cast<std::uint16_t>(bits);
  fields.compression = compression;
  // Indexed depths get a full palette, 16 entries for 4 bits, so no index made below can fall
  // outside it. Deeper pixels hold their colours themselves and leave entries at 0.
  const int entries = bits <= 8 ? 1 << bits : 0;
  if (entries > 0) fields.palette = Palette(entries);
  // Wraps into the palette: at 4 bits, (5, 1) gives 20 % 16 = 4. It must not be called when
  // entries is 0, since the remainder would divide by zero; the choice by entries below keeps to
  // that.
  const TexelValue index = [entries](int x, int y) {
    return static_cast<std::uint32_t>(3 * x + 5 * y) % static_cast<std::uint32_t>(entries);
  };
  // Without translucent the top byte is 0, not 0xFF, so a plain 32-bit file claims alpha 0 at
  // every texel, and the loader has to treat that as SDL does.
  const TexelValue colour = [translucent](int x, int y) {
    return translucent ? Colour(x, y) : Colour(x, y) & 0xFFFFFF;
  };
  if (compression == kBiRle8) {
    fields.pixels = EncodeRle8(width, height, index);
  } else if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
    fields.masks = bits == 16 ? std::array<std::uint32_t, 4>{0xF800, 0x07E0, 0x001F, 0}
                              : std::array<std::uint32_t, 4>{0x00FF0000, 0x0000FF00, 0x000000FF,
                                                             translucent ? 0xFF000000u : 0u};
    fields.pixels = PackRawRows(width, height, bits / 8, top_down, colour);
  } else {
    fields.pixels = PackRows(width, height, bits, top_down, entries > 0 ? index : colour);
  }
  return WriteBmp(fields);
}

// Every header size, depth, compression and row order the writer has, at widths that pad their
// rows differently.
std::vector<WriterCase> WriterCases() {
  std::vector<WriterCase> cases;
  for (std::uint32_t info : {12u, 40u, 64u, 108u, 124u}) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
      for (std::uint32_t compression : {kBiRgb, kBiRle8, kBiBitfields, kBiAlphaBitfields}) {
        const bool masked = compression == kBiBitfields || compression == kBiAlphaBitfields;
        if (compression == kBiRle8 && bits != 8) continue;
        if (masked && (bits < 16 || bits == 24)) continue;
        if (compression != kBiRgb && (info == 12 || info == 64)) continue;
        if (compression == kBiAlphaBitfields && info != 40) continue;
        // What passes is kBiRgb at every depth, though 16 bits just with the 12 and 64 byte
        // headers, and kBiRle8 at 8 bits with the 40, 108 and 124 byte ones. With the loops below
        // that makes 240 files.
        if (masked || (bits == 16 && info != 12 && info != 64)) continue;
        // Rows fill up to four bytes. At 4 bits these widths take 1, 2, 3 and 5 bytes and so 3, 2,
        // 1 and 3 bytes of padding.
        for (int width : {1, 3, 5, 9}) {
          for (bool top_down : {false, true}) {
            // The 12-byte header stores its height unsigned, so it cannot mark top-down rows, and
            // run-length data is defined from the bottom row up.
            if (top_down && (info == 12 || compression == kBiRle8)) continue;
            for (bool translucent : {false, true}) {
              if (translucent && bits != 32) continue;
              // Every loop variable is in the name because gtest demands unique test names, made
              // of letters, digits and underscores. A new loop needs its part here too.
              const std::string name =
                  "Info" + std::to_string(info) + "Bits" + std::to_string(bits) + "Compression" +
                  std::to_string(compression) + "Width" + std::to_string(width) +
                  (top_down ? "TopDown" : "") + (translucent ? "Translucent" : "");
              cases.push_back(
                  {name, Write(info, bits, width, 3, top_down, compression, translucent)});
            }
          }
        }
      }
    }
  }
  return cases;
}

// Data goes into the file as given, with nothing padded or ended for it, so the same function
// serves good and broken streams. The palette is full for the depth: any index in the data has a
// colour.
ByteVector RunLength(std::uint32_t compression, int width, int height, ByteVector data) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  fields.bits = compression == kBiRle4 ? 4 : 8;
  fields.compression = compression;
  fields.palette = Palette(compression == kBiRle4 ? 16 : 256);
  fields.pixels = std::move(data);
  return WriteBmp(fields);
}

// Run-length data written by hand: deltas that skip texels and rows, rows and bitmaps ended
// early, literal stretches of odd lengths and their padding.
std::vector<WriterCase> RunLengthCases() {
  // Pairs are a count and a value; after a 0 comes 0 for end of row, 1 for end of bitmap, 2 for a
  // delta, or a literal's length. In Rle8Delta two 7s fill x 0 and 1 of the bottom row, and the
  // delta (1, 2) moves to x 3, two rows up. The run of three 9s then covers x 3 and 4, its third
  // lying past the width of 5. In Rle4OddRunAndLiteral, {5, 0x12} alternates nibbles as 1 2 1 2 1,
  // and the literal 4 5 6 takes two bytes, an even number that needs no padding.
  return {
      {"Rle8Delta", RunLength(kBiRle8, 5, 4, {2, 7, 0, 2, 1, 2, 3, 9, 0, 0, 1, 4, 0, 1})},
      {"Rle8EndOfLineEarly", RunLength(kBiRle8, 6, 3, {2, 5, 0, 0, 6, 8, 0, 0, 1, 3, 0, 1})},
      {"Rle8EndOfBitmapEarly", RunLength(kBiRle8, 4, 3, {4, 6, 0, 1})},
      {"Rle8OddLiteral", RunLength(kBiRle8, 5, 2, {0, 3, 9, 8, 7, 0, 2, 1, 0, 0, 0,
                                                   5, 1, 2, 3, 4, 5, 0, 0, 0, 0, 1})},
      {"Rle4OddRunAndLiteral",
       RunLength(kBiRle4, 7, 2, {5, 0x12, 0, 0, 0, 3, 0x45, 0x60, 4, 0x9A, 0, 1})},
      {"Rle4Delta", RunLength(kBiRle4, 6, 3, {2, 0x34, 0, 2, 2, 1, 2, 0x56, 0, 0, 0, 1})},
  };
}

std::vector<WriterCase> SdlCases() {
  std::vector<WriterCase> cases = WriterCases();
  // The temporary vector lives until the loop ends, so its elements can be moved out rather than
  // copied.
  for (WriterCase& c : RunLengthCases()) cases.push_back(std::move(c));
  return cases;
}

class BmpAgainstSdlTest : public LoaderTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(BmpAgainstSdlTest, ShowsWhatSdlShowed) {
  const SdlPicture sdl = ReadWithSdl(GetParam().file);
  // A fatal check, because a refusal leaves sdl.picture empty and the comparison below would then
  // blame the loader.
  ASSERT_TRUE(sdl.read) << "SDL refused a file of the writer: " << SDL_GetError();
  WriteFile(folder_ / "cat.bmp", GetParam().file);
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  ASSERT_EQ(hr, S_OK) << ErrorString(hr);
  // The texels are copied out before the texture is released, and the comparison works on the
  // copies.
  const Picture level0 = ReadLevel(texture, 0);
  texture->Release();
  EXPECT_EQ(Difference(AsPixels(level0), AsPixels(sdl.picture), "against-sdl"), "");
}

// SdlCases() runs when gtest registers the tests, so all files are built in memory before the
// first test starts.
INSTANTIATE_TEST_SUITE_P(WriterCases, BmpAgainstSdlTest, ::testing::ValuesIn(SdlCases()),
                         [](const ::testing::TestParamInfo<WriterCase>& param) {
                           return param.param.name;
                         });

// Holds the expected result and pieces of the reason that goes with it, so two causes sharing one
// HRESULT are still told apart.
struct BadBmp {
  const char* name;
  ByteVector file;
  HRESULT result;
  std::vector<std::string> words;
};

// The size is fixed at 4 x 2, so at 8 bits a row is exactly four bytes and eight pixel bytes make
// the whole image without padding.
ByteVector Paletted(int bits, std::vector<std::uint32_t> palette, ByteVector pixels) {
  BmpFields fields;
  fields.width = 4;
  fields.height = 2;
  fields.bits = static_cast<std::uint16_t>(bits);
  fields.palette = std::move(palette);
  fields.pixels = std::move(pixels);
  return WriteBmp(fields);
}

std::vector<BadBmp> BadBmps() {
  const HRESULT truncated = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
  // The run {1, 0} and the end mark {0, 1} are well formed and the palette is full, which leaves
  // the pairing of depth and compression as the thing to refuse.
  BmpFields rle8_on_4_bits;
  rle8_on_4_bits.bits = 4;
  rle8_on_4_bits.compression = kBiRle8;
  rle8_on_4_bits.palette = Palette(16);
  rle8_on_4_bits.pixels = {1, 0, 0, 1};
  BmpFields seven_bits;
  seven_bits.bits = 7;
  seven_bits.pixels = {0, 0, 0, 0};
  // Rle8WithoutItsEnd fills one of two rows, ends it and stops with no {0, 1}, which counts as
  // truncated. Rle8EndOfBitmapEarly above also leaves rows unfilled but has its end mark, and is
  // read.
  return {
      // The file ends where a literal stretch's padding byte would be.
      {"Rle8LiteralCutBeforeItsPadding",
       RunLength(kBiRle8, 4, 2, {0, 3, 1, 2, 1}),
       truncated,
       {"ends before its pixels do", "run-length data stops early"}},
      {"Rle8CutInsideALiteral", RunLength(kBiRle8, 9, 2, {0, 9, 1, 2}), truncated, {"stops early"}},
      {"Rle4CutInsideADelta",
       RunLength(kBiRle4, 4, 4, {2, 0x11, 0, 2, 1}),
       truncated,
       {"stops early"}},
      {"Rle8WithoutItsEnd", RunLength(kBiRle8, 4, 2, {4, 1, 0, 0}), truncated, {"stops early"}},
      {"Rle8OutsideItsPalette",
       [] {
         // Three entries allow indices 0 to 2, and the run asks for 7. The data still closes with
         // {0, 1}, so it does not fail as cut short.
         BmpFields fields;
         fields.width = 4;
         fields.bits = 8;
         fields.compression = kBiRle8;
         fields.palette = Palette(3);
         fields.pixels = {2, 7, 0, 1};
         return WriteBmp(fields);
       }(),
       D3DXERR_INVALIDDATA,
       {"colour is not in its palette"}},
      {"IndexOutsideItsPalette",
       Paletted(8, Palette(2), {0, 1, 2, 0, 1, 0, 1, 0}),
       D3DXERR_INVALIDDATA,
       {"colour is not in its palette"}},
      {"IndicesWithoutAPalette",
       Paletted(8, {}, {0, 1, 1, 0, 1, 0, 1, 0}),
       D3DXERR_INVALIDDATA,
       {"8-bit indices without a palette"}},
      {"Rle8OnFourBits", WriteBmp(rle8_on_4_bits), D3DXERR_INVALIDDATA, {"which they cannot have"}},
      {"SevenBits", WriteBmp(seven_bits), D3DXERR_INVALIDDATA, {"a bitmap of 7 bits a pixel"}},
  };
}

// gtest finds this overload by the argument's type and shows the case's name in place of the
// struct's raw bytes.
void PrintTo(const BadBmp& bmp, std::ostream* out) { *out << bmp.name; }

class BadBmpTest : public LoaderTest, public ::testing::WithParamInterface<BadBmp> {};

TEST_P(BadBmpTest, RefusedCheaplyWithItsOwnReason) {
  // ExpectRefusedCheaply is given no file name, so the file has to be in place under this one
  // before the call.
  WriteFile(folder_ / "cat.bmp", GetParam().file);
  ExpectRefusedCheaply(GetParam().result, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Causes, BadBmpTest, ::testing::ValuesIn(BadBmps()),
                         [](const ::testing::TestParamInfo<BadBmp>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quorvale::d3dx8::testing
