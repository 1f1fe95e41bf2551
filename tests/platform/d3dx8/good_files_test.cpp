// Pictures of every kind the loader reads come out texel for texel in level 0 of a texture with
// the full mipmap chain, whatever the file is called.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/platform/d3dx8/support/loader_fixture.h"
#include "tests/support/bmp_writer.h"

namespace quorvale::d3dx8::testing {
namespace {

namespace fs = std::filesystem;

// A different opaque colour at every texel of a small picture.
std::uint32_t Distinct(int x, int y) {
  const auto r = static_cast<std::uint32_t>(37 * x + 11 * y + 5) & 0xFF;
  const auto g = static_cast<std::uint32_t>(59 * y + 3 * x + 7) & 0xFF;
  const auto b = static_cast<std::uint32_t>(17 * x * y + 90) & 0xFF;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

Picture Expected(int width, int height, const TexelValue& colour) {
  Picture picture =
      BlankPicture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) = colour(x, y);
    }
  }
  return picture;
}

struct GoodFile {
  const char* name;
  std::function<void(const fs::path&)> write;
  Picture expected;
};

GoodFile TrueColourBmp(const char* name, int bits, int width, int height, bool top_down) {
  BmpFields fields;
  fields.width = width;
  fields.height = top_down ? -height : height;
  fields.bits = static_cast<std::uint16_t>(bits);
  fields.pixels = PackRows(width, height, bits, top_down, Distinct);
  const ByteVector file = WriteBmp(fields);
  return {name, [file](const fs::path& path) { WriteFile(path, file); },
          Expected(width, height, Distinct)};
}

// Depths up to 8 go through a palette; index(x, y) picks the entry.
GoodFile PalettedBmp(const char* name, int bits, int width, int height, const TexelValue& index,
                     std::uint32_t compression = kBiRgb) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  fields.bits = static_cast<std::uint16_t>(bits);
  fields.compression = compression;
  for (int entry = 0; entry < (1 << bits); ++entry) {
    fields.palette.push_back(Distinct(entry, 7) & 0xFFFFFF);
  }
  fields.pixels = compression == kBiRle8 ? EncodeRle8(width, height, index)
                                         : PackRows(width, height, bits, false, index);
  const ByteVector file = WriteBmp(fields);
  return {name, [file](const fs::path& path) { WriteFile(path, file); },
          Expected(width, height,
                   [index](int x, int y) { return Distinct(static_cast<int>(index(x, y)), 7); })};
}

// RLE4, written by hand: a run of two alternating indices, a literal run, and the end of the
// bitmap. Rows are bottom first.
GoodFile Rle4Bmp() {
  BmpFields fields;
  fields.width = 6;
  fields.height = 2;
  fields.bits = 4;
  fields.compression = kBiRle4;
  for (int entry = 0; entry < 16; ++entry) fields.palette.push_back(Distinct(entry, 7) & 0xFFFFFF);
  fields.pixels = {0x06, 0x12, 0x00, 0x00,              // bottom row: 1 2 1 2 1 2, end of line
                   0x00, 0x06, 0x34, 0x56, 0x78, 0x00,  // top row, literally 3 4 5 6 7 8, padded
                   0x00, 0x01};                         // end of the bitmap
  const std::uint32_t rows[2][6] = {{3, 4, 5, 6, 7, 8}, {1, 2, 1, 2, 1, 2}};
  const ByteVector file = WriteBmp(fields);
  return {
      "Rle4", [file](const fs::path& path) { WriteFile(path, file); },
      Expected(6, 2, [rows](int x, int y) { return Distinct(static_cast<int>(rows[y][x]), 7); })};
}

// Bitmaps as the widely used bitmap test suites' good folder holds them, written by our own writer:
// rows whose padding is one, two or three bytes, a palette behind a V5 header, a palette that a
// 24-bit bitmap carries but does not use.
GoodFile SuiteStyleBmp(const char* name, std::uint32_t info_size, int bits, int width,
                       bool palette) {
  BmpFields fields;
  fields.info_size = info_size;
  fields.width = width;
  fields.height = 3;
  fields.bits = static_cast<std::uint16_t>(bits);
  const TexelValue index = [](int x, int y) {
    return static_cast<std::uint32_t>((x * 7 + y) % 256);
  };
  if (palette) {
    for (int entry = 0; entry < 256; ++entry)
      fields.palette.push_back(Distinct(entry, 7) & 0xFFFFFF);
  }
  fields.pixels = PackRows(width, 3, bits, false, bits == 8 ? index : TexelValue(Distinct));
  const ByteVector file = WriteBmp(fields);
  const TexelValue expected =
      bits == 8
          ? TexelValue([index](int x, int y) { return Distinct(static_cast<int>(index(x, y)), 7); })
          : TexelValue(Distinct);
  return {name, [file](const fs::path& path) { WriteFile(path, file); },
          Expected(width, 3, expected)};
}

GoodFile Os2Bmp() {
  BmpFields fields;
  fields.info_size = 12;
  fields.width = 3;
  fields.height = 2;
  fields.bits = 24;
  fields.pixels = PackRows(3, 2, 24, false, Distinct);
  const ByteVector file = WriteBmp(fields);
  return {"Os2CoreHeader", [file](const fs::path& path) { WriteFile(path, file); },
          Expected(3, 2, Distinct)};
}

// 32-bit texels with alpha and an explicit alpha mask: the alpha is kept.
std::uint32_t WithAlpha(int x, int y) {
  return (Distinct(x, y) & 0xFFFFFF) | static_cast<std::uint32_t>(0x40 * (x + y)) << 24;
}

GoodFile V5BmpWithAlpha() {
  BmpFields fields;
  fields.info_size = 124;
  fields.width = 3;
  fields.height = 2;
  fields.bits = 32;
  fields.compression = 3;  // bit fields
  fields.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  fields.pixels = PackRows(3, 2, 32, false, WithAlpha);
  const ByteVector file = WriteBmp(fields);
  return {"V5HeaderWithAlpha", [file](const fs::path& path) { WriteFile(path, file); },
          Expected(3, 2, WithAlpha)};
}

// Five bits a channel: only 0 and 255 survive the round trip unchanged.
std::uint32_t Corners(int x, int y) {
  const int n = x + 3 * y;
  return 0xFF000000u | (n & 1 ? 0xFF0000u : 0) | (n & 2 ? 0xFF00u : 0) | (n & 4 ? 0xFFu : 0);
}

GoodFile HighColourBmp() {
  BmpFields fields;
  fields.width = 3;
  fields.height = 2;
  fields.bits = 16;
  fields.pixels = PackRows(3, 2, 16, false, Corners);
  const ByteVector file = WriteBmp(fields);
  return {"Bmp16", [file](const fs::path& path) { WriteFile(path, file); },
          Expected(3, 2, Corners)};
}

// Written by SDL_image from a surface we fill; one texel half transparent.
std::uint32_t PngTexel(int x, int y) { return x == 1 && y == 1 ? 0x80336699u : Distinct(x, y); }

GoodFile Png() {
  auto write = [](const fs::path& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < 2; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(surface->pixels) +
                                                   y * surface->pitch);
      for (int x = 0; x < 3; ++x) row[x] = PngTexel(x, y);
    }
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
  };
  return {"Png", write, Expected(3, 2, PngTexel)};
}

// An uncompressed 24-bit TGA, bottom row first, written field by field.
GoodFile Tga() {
  ByteVector file(18, 0);
  file[2] = 2;  // true colour
  file[12] = 3;
  file[14] = 2;
  file[16] = 24;
  for (int y = 1; y >= 0; --y) {
    for (int x = 0; x < 3; ++x) {
      const std::uint32_t colour = Distinct(x, y);
      file.insert(file.end(),
                  {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                   static_cast<std::uint8_t>(colour >> 16)});
    }
  }
  return {"Tga", [file](const fs::path& path) { WriteFile(path, file); }, Expected(3, 2, Distinct)};
}

// A run-length encoded 24-bit TGA, bottom row first: a raw packet, then a run that carries on
// from the bottom row into the top one.
std::uint32_t TgaRleTexel(int x, int y) { return y == 1 && x < 2 ? Distinct(x, y) : 0xFF336699u; }

GoodFile TgaRle() {
  ByteVector file(18, 0);
  file[2] = 10;  // run-length encoded true colour
  file[12] = 3;
  file[14] = 2;
  file[16] = 24;
  auto put = [&file](std::uint32_t colour) {
    file.insert(file.end(),
                {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                 static_cast<std::uint8_t>(colour >> 16)});
  };
  file.push_back(0x01);  // two raw pixels
  put(Distinct(0, 1));
  put(Distinct(1, 1));
  file.push_back(0x83);  // one pixel four times
  put(0x336699);
  return {"TgaRle", [file](const fs::path& path) { WriteFile(path, file); },
          Expected(3, 2, TgaRleTexel)};
}

std::vector<GoodFile> GoodFiles() {
  return {
      TrueColourBmp("Bmp24", 24, 3, 2, false),
      TrueColourBmp("Bmp32", 32, 3, 2, false),  // alpha bytes all zero: taken as opaque
      TrueColourBmp("TopDown24", 24, 2, 3, true),
      PalettedBmp("Bmp8", 8, 3, 3,
                  [](int x, int y) { return static_cast<std::uint32_t>(x + 3 * y); }),
      PalettedBmp("Bmp4", 4, 5, 3,
                  [](int x, int y) { return static_cast<std::uint32_t>((3 * x + y) % 16); }),
      PalettedBmp("Bmp1", 1, 9, 2,
                  [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2); }),
      PalettedBmp(
          "Rle8", 8, 6, 3, [](int x, int y) { return static_cast<std::uint32_t>(x / 2 + 4 * y); },
          kBiRle8),
      Rle4Bmp(),
      SuiteStyleBmp("Pal8Width126", 40, 8, 126, true),
      SuiteStyleBmp("Pal8Width125", 40, 8, 125, true),
      SuiteStyleBmp("Pal8Width124", 40, 8, 124, true),
      SuiteStyleBmp("Pal8V5Header", 124, 8, 9, true),
      SuiteStyleBmp("Pal8V4Header", 108, 8, 9, true),
      SuiteStyleBmp("Rgb24WithAnUnusedPalette", 40, 24, 9, true),
      Os2Bmp(),
      V5BmpWithAlpha(),
      HighColourBmp(),
      Png(),
      Tga(),
      TgaRle(),
  };
}

void PrintTo(const GoodFile& file, std::ostream* out) { *out << file.name; }

class GoodFileTest : public LoaderTest, public ::testing::WithParamInterface<GoodFile> {};

TEST_P(GoodFileTest, LevelZeroHoldsThePicture) {
  GetParam().write(folder_ / "cat.bmp");
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  ASSERT_EQ(hr, S_OK) << ErrorString(hr);
  ASSERT_NE(texture, nullptr);
  const Picture level0 = ReadLevel(texture, 0);
  EXPECT_EQ(Difference(AsPixels(level0), AsPixels(GetParam().expected), "level-0"), "");
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(texture->GetLevelDesc(0, &desc), S_OK);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  texture->Release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, GoodFileTest, ::testing::ValuesIn(GoodFiles()),
                         [](const ::testing::TestParamInfo<GoodFile>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quorvale::d3dx8::testing
