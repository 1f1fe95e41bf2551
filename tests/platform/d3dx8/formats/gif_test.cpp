// GIF through the whole loader: the first image laid on the logical screen where its descriptor
// puts it, over the screen's background with alpha 0; interlaced rows, local tables and the first
// graphic control block's transparent index; and files whose image data or sizes are not what
// their headers say, each refused in one line before anything of the claimed size is allocated.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform/d3dx8/support/loader_fixture.h"

namespace quorvale::d3dx8::testing {
namespace {

void Put16(ByteVector& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Eight-bit indices as nine-bit codes, none of them a string, with a clear code often enough
// that the codes never grow to ten bits; in sub-blocks of up to 255 bytes.
ByteVector LiteralCodes(const std::vector<std::uint8_t>& indices) {
  std::vector<std::uint32_t> codes = {256};
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % 250 == 249) codes.push_back(256);
    codes.push_back(indices[i]);
  }
  codes.push_back(257);
  ByteVector packed;
  std::uint32_t held = 0, bits = 0;
  for (std::uint32_t code : codes) {
    held |= code << bits;
    for (bits += 9; bits >= 8; bits -= 8, held >>= 8) packed.push_back(held & 0xFF);
  }
  if (bits > 0) packed.push_back(held & 0xFF);
  ByteVector out = {8};
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t length = std::min<std::size_t>(255, packed.size() - at);
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
               packed.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  out.push_back(0);
  return out;
}

struct GifImage {
  int left = 0, top = 0, width = 1, height = 1;
  bool interlaced = false;
  std::vector<std::uint32_t> local;   // 0xRRGGBB; empty: none
  std::vector<std::uint8_t> indices;  // in stored order
};

struct GifFile {
  int width = 1, height = 1;
  std::vector<std::uint32_t> global;  // 256 entries or none
  int background = 0;
  std::vector<int> transparent;  // one graphic control block for each, before the image
  std::optional<GifImage> image;
};

void PutTable(ByteVector& out, const std::vector<std::uint32_t>& table) {
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t c = i < table.size() ? table[i] : 0;
    out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c)});
  }
}

ByteVector Write(const GifFile& gif) {
  ByteVector out = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, gif.width);
  Put16(out, gif.height);
  out.insert(out.end(), {static_cast<std::uint8_t>(gif.global.empty() ? 0 : 0xF7),
                         static_cast<std::uint8_t>(gif.background), 0});
  if (!gif.global.empty()) PutTable(out, gif.global);
  for (int index : gif.transparent) {
    out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(index), 0});
  }
  if (gif.image) {
    const GifImage& image = *gif.image;
    out.push_back(0x2C);
    for (int field : {image.left, image.top, image.width, image.height}) Put16(out, field);
    out.push_back(static_cast<std::uint8_t>((image.local.empty() ? 0 : 0x87) |
                                            (image.interlaced ? 0x40 : 0)));
    if (!image.local.empty()) PutTable(out, image.local);
    const ByteVector codes = LiteralCodes(image.indices);
    out.insert(out.end(), codes.begin(), codes.end());
  }
  out.push_back(0x3B);
  return out;
}

std::vector<std::uint32_t> Table(std::uint32_t base) {
  std::vector<std::uint32_t> table;
  for (std::uint32_t i = 0; i < 256; ++i) table.push_back((base + i * 0x010305u) & 0xFFFFFF);
  return table;
}

// The image's index at (x, y), row by row.
std::uint8_t IndexAt(int x, int y) { return static_cast<std::uint8_t>(1 + x + 7 * y); }

std::vector<std::uint8_t> Rows(int width, int height, const std::vector<int>& order) {
  std::vector<std::uint8_t> indices;
  for (int y : order) {
    for (int x = 0; x < width; ++x) indices.push_back(IndexAt(x, y));
  }
  (void)height;
  return indices;
}

std::vector<int> TopToBottom(int height) {
  std::vector<int> order;
  for (int y = 0; y < height; ++y) order.push_back(y);
  return order;
}

// Every eighth row from 0, every eighth from 4, every fourth from 2, every second from 1.
std::vector<int> Interlaced(int height) {
  std::vector<int> order;
  for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
    for (int y = start; y < height; y += step) order.push_back(y);
  }
  return order;
}

class GifLayoutTest : public LoaderTest {
 protected:
  Picture Load(const GifFile& gif) {
    WriteFile(folder_ / "cat.bmp", Write(gif));
    IDirect3DTexture8* texture = nullptr;
    const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
    EXPECT_EQ(hr, S_OK) << ErrorString(hr);
    if (texture == nullptr) return {};
    Picture level0 = ReadLevel(texture, 0);
    texture->Release();
    return level0;
  }

  // The screen as GIF89a lays it out: the image at its place, the background elsewhere.
  static void ExpectLayout(const Picture& got, const GifFile& gif, std::uint32_t background) {
    ASSERT_EQ(got.width, static_cast<std::uint32_t>(gif.width));
    ASSERT_EQ(got.height, static_cast<std::uint32_t>(gif.height));
    const GifImage& image = *gif.image;
    const std::vector<std::uint32_t>& table = image.local.empty() ? gif.global : image.local;
    int wrong = 0;
    for (int y = 0; y < gif.height; ++y) {
      for (int x = 0; x < gif.width; ++x) {
        const int u = x - image.left, v = y - image.top;
        const bool inside = u >= 0 && v >= 0 && u < image.width && v < image.height;
        const std::uint32_t want = inside ? 0xFF000000u | table[IndexAt(u, v)] : background;
        const std::uint32_t texel =
            got.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        if (texel != want && wrong++ < 5) {
          ADD_FAILURE() << "texel " << x << ", " << y << std::hex << ": 0x" << texel << " for 0x"
                        << want;
        }
      }
    }
  }
};

GifFile OffsetImage() {
  GifFile gif;
  gif.width = 12;
  gif.height = 10;
  gif.global = Table(0x102030);
  gif.background = 9;
  gif.image = GifImage{3, 2, 6, 5, false, {}, Rows(6, 5, TopToBottom(5))};
  return gif;
}

TEST_F(GifLayoutTest, AnImageSmallerThanItsScreenLiesAtItsPlaceOverTheBackground) {
  const GifFile gif = OffsetImage();
  ExpectLayout(Load(gif), gif, gif.global[9]);
}

TEST_F(GifLayoutTest, WithoutAGlobalTableTheBackgroundIsTransparentBlack) {
  GifFile gif = OffsetImage();
  gif.global.clear();
  gif.image->local = Table(0x405060);
  ExpectLayout(Load(gif), gif, 0x00000000u);
}

TEST_F(GifLayoutTest, ALocalTableTakesThePlaceOfTheGlobalOne) {
  GifFile gif = OffsetImage();
  gif.image->local = Table(0x0A0B0C);
  ExpectLayout(Load(gif), gif, gif.global[9]);
}

TEST_F(GifLayoutTest, InterlacedRowsGoWhereTheyBelong) {
  for (int height : {1, 2, 3, 4, 5, 8, 9, 13}) {
    SCOPED_TRACE("height " + std::to_string(height));
    GifFile gif;
    gif.width = 5;
    gif.height = height + 1;
    gif.global = Table(0x223344);
    gif.image = GifImage{1, 1, 3, height, true, {}, Rows(3, height, Interlaced(height))};
    ExpectLayout(Load(gif), gif, gif.global[0]);
  }
}

TEST_F(GifLayoutTest, WhatLiesOffTheScreenIsCut) {
  GifFile gif = OffsetImage();
  gif.image->left = 9;
  gif.image->top = 7;
  ExpectLayout(Load(gif), gif, gif.global[9]);
}

TEST_F(GifLayoutTest, ImageDataThatEndsEarlyLeavesTheBackground) {
  GifFile gif = OffsetImage();
  gif.image->indices.resize(6 * 2 + 4);  // two rows and four pixels of the third
  const Picture got = Load(gif);
  ASSERT_EQ(got.width, 12u);
  const std::uint32_t background = gif.global[9];
  EXPECT_EQ(got.At(3 + 3, 2 + 2), 0xFF000000u | gif.global[IndexAt(3, 2)]);
  EXPECT_EQ(got.At(3 + 4, 2 + 2), background);
  EXPECT_EQ(got.At(3, 2 + 4), background);
}

// Only the first graphic control block counts; its transparent index keeps its colour under
// alpha 0.
TEST_F(GifLayoutTest, TheFirstControlBlocksTransparentIndexBecomesAlpha) {
  GifFile gif = OffsetImage();
  gif.transparent = {IndexAt(2, 1), IndexAt(4, 4)};
  const Picture got = Load(gif);
  ASSERT_EQ(got.width, 12u);
  EXPECT_EQ(got.At(3 + 2, 2 + 1), gif.global[IndexAt(2, 1)]);
  EXPECT_EQ(got.At(3 + 4, 2 + 4), 0xFF000000u | gif.global[IndexAt(4, 4)]);
}

// Codes that stand for strings, including the one a code defines as it is read, at widths where
// a string runs on from one row into the next.
TEST_F(GifLayoutTest, StringCodesAreExpandedAcrossRows) {
  for (const std::uint8_t width : std::initializer_list<std::uint8_t>{6, 3, 2, 1}) {
    SCOPED_TRACE("width " + std::to_string(width));
    const auto height = static_cast<std::uint8_t>(6 / width);
    // Indices 1 1 1 1 1 1 in two-bit roots: clear, 1, 6 (1 1), 7 (1 1 1), end; three-bit codes.
    ByteVector file = {'G', 'I', 'F', '8', '9', 'a', width, 0, height, 0, 0x81, 0, 0};
    file.insert(file.end(), {0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF});
    file.insert(file.end(), {0x2C, 0, 0, 0, 0, width, 0, height, 0, 0});
    // Codes 4, 1, 6, 7, 5 at three bits each, least significant first.
    const std::uint32_t bits = 4 | 1 << 3 | 6 << 6 | 7 << 9 | 5 << 12;
    file.insert(file.end(), {2, 2, static_cast<std::uint8_t>(bits),
                             static_cast<std::uint8_t>(bits >> 8), 0, 0x3B});
    WriteFile(folder_ / "cat.bmp", file);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(LoadAsTheProgramDoes("cat.bmp", &texture), S_OK);
    const Picture got = ReadLevel(texture, 0);
    texture->Release();
    EXPECT_EQ(got.texels, std::vector<std::uint32_t>(6, 0xFFFF0000u));
  }
}

const HRESULT kNotAPicture = D3DXERR_INVALIDDATA;
const HRESULT kTruncated = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
const HRESULT kTooLarge = D3DERR_NOTAVAILABLE;

// The file found by fuzzing: a screen of 51973 x 44 and, past a stray byte and a few more, an
// image that declares 63487 x 65534.
const ByteVector kBomb = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x05, 0xcb, 0x2c, 0x00,
                          0x07, 0x00, 0x0d, 0xff, 0x49, 0x46, 0x38, 0x39, 0x61, 0x05,
                          0xcb, 0x2c, 0x00, 0x07, 0x00, 0x0d, 0xff, 0xf7, 0xfe, 0xff,
                          0x52, 0x00, 0x00, 0xfe, 0xff, 0xff, 0xfe, 0x00};

struct BadGif {
  const char* name;
  ByteVector file;
  HRESULT result;
  std::vector<std::string> words;
};

ByteVector WithImage(int width, int height) {
  GifFile gif = OffsetImage();
  gif.image->width = width;
  gif.image->height = height;
  gif.image->indices.clear();
  return Write(gif);
}

ByteVector Cut(ByteVector file, std::size_t size) {
  file.resize(size);
  return file;
}

std::vector<BadGif> BadGifs() {
  GifFile only_trailer = OffsetImage();
  only_trailer.image.reset();
  ByteVector stray_byte = Write(only_trailer);
  stray_byte.insert(stray_byte.end() - 1, 0x99);
  const ByteVector good = Write(OffsetImage());
  return {
      {"TheFuzzersBomb", kBomb, kTooLarge, {"too large: 63487 x 65534 pixels", "decode budget"}},
      {"AnImageBeyondTheBudget",
       WithImage(16385, 16385),
       kTooLarge,
       {"too large: 16385 x 16385 pixels"}},
      {"OnlyATrailer", Write(only_trailer), kNotAPicture, {"ends before its first image"}},
      {"AnImageOfNoPixels", WithImage(0, 0), kNotAPicture, {"first image is 0 x 0 pixels"}},
      {"AnImageOfNoRows", WithImage(5, 0), kNotAPicture, {"first image is 5 x 0 pixels"}},
      {"AStrayByteIsPassedOver", stray_byte, kNotAPicture, {"ends before its first image"}},
      {"CutInsideTheImageData", Cut(good, good.size() - 12), kTruncated, {"first image's data"}},
      {"CutInsideTheDescriptor", Cut(good, 13 + 768 + 4), kTruncated, {"descriptor"}},
      {"NoImageAndNoTrailer", Cut(Write(only_trailer), 13 + 768), kTruncated, {"no image"}},
  };
}

void PrintTo(const BadGif& gif, std::ostream* out) { *out << gif.name; }

class BadGifTest : public LoaderTest, public ::testing::WithParamInterface<BadGif> {};

TEST_P(BadGifTest, RefusedCheaplyWithItsOwnReason) {
  WriteFile(folder_ / "cat.bmp", GetParam().file);
  ExpectRefusedCheaply(GetParam().result, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Causes, BadGifTest, ::testing::ValuesIn(BadGifs()),
                         [](const ::testing::TestParamInfo<BadGif>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quorvale::d3dx8::testing
