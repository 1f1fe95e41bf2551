// What the loader's arguments ask for: sizes, levels, format, colour key and image information;
// and that a failure leaves nothing behind while a success forgets the last failure.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/d3dx8/support/allocation_probe.h"
#include "tests/platform/d3dx8/support/loader_fixture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/jpeg_writer.h"

namespace quorvale::d3dx8::testing {
namespace {

// Four solid quadrants, so that scaling keeps each corner's colour exactly.
std::uint32_t Quadrants(int x, int y, int width, int height) {
  // Halves round down, so with a width of 5 columns 2 to 4 count as right.
  const bool right = x >= width / 2;
  const bool bottom = y >= height / 2;
  // Top left is blue, top right red, bottom left green and bottom right white; blue is set where
  // both halves agree, which includes the white corner.
  return 0xFF000000u | (right ? 0xFF0000u : 0) | (bottom ? 0xFF00u : 0) |
         (right == bottom ? 0xFF : 0);
}

ByteVector QuadrantBmp(int width, int height) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  // 24 bits leave no room for alpha, so the opaque alpha the tests read back has to come from the
  // loader.
  fields.pixels = PackRows(width, height, 24, false,
                           [=](int x, int y) { return Quadrants(x, y, width, height); });
  return WriteBmp(fields);
}

class LoaderOptionsTest : public LoaderTest {
 protected:
  // The name is fixed, so a test writes cat.bmp first. A key of 0 means no colour key. The result
  // lands in texture_, which holds one texture, so a second successful load in a test would leak
  // the first.
  HRESULT Load(UINT width, UINT height, UINT levels, D3DFORMAT format = D3DFMT_A8R8G8B8,
               D3DCOLOR key = 0, D3DXIMAGE_INFO* info = nullptr) {
    return D3DXCreateTextureFromFileExA(device_, "cat.bmp", width, height, levels, 0, format,
                                        D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR,
                                        key, info, nullptr, &texture_);
  }
  // Takes the whole chain, largest level first. A failed ASSERT leaves this helper only, and the
  // calling test goes on.
  void ExpectLevels(std::vector<std::pair<UINT, UINT>> sizes) {
    ASSERT_NE(texture_, nullptr);
    // Checked before the loop, which uses one index for both the texture's levels and the expected
    // sizes.
    ASSERT_EQ(texture_->GetLevelCount(), sizes.size());
    for (UINT level = 0; level < sizes.size(); ++level) {
      D3DSURFACE_DESC desc{};
      ASSERT_EQ(texture_->GetLevelDesc(level, &desc), S_OK);
      EXPECT_EQ(desc.Width, sizes[level].first) << "level " << level;
      EXPECT_EQ(desc.Height, sizes[level].second) << "level " << level;
    }
  }
  // Width and height are the file's, not the texture's: a scaled texture's corners are compared
  // with the corners of the picture it came from.
  void ExpectCornersOf(int width, int height) {
    const Picture top = ReadLevel(texture_, 0);
    // Both sizes are unsigned, so taking 1 from an empty picture's 0 would wrap to a huge index.
    ASSERT_GT(top.width, 0u);
    const std::uint32_t w = top.width - 1, h = top.height - 1;
    EXPECT_EQ(top.At(0, 0), Quadrants(0, 0, width, height));
    EXPECT_EQ(top.At(w, 0), Quadrants(width - 1, 0, width, height));
    EXPECT_EQ(top.At(0, h), Quadrants(0, height - 1, width, height));
    EXPECT_EQ(top.At(w, h), Quadrants(width - 1, height - 1, width, height));
  }
  void TearDown() override {
    // Still null when the load was refused; otherwise the texture is released before the base
    // fixture is taken down.
    if (texture_ != nullptr) texture_->Release();
    LoaderTest::TearDown();
  }
  IDirect3DTexture8* texture_ = nullptr;
};

TEST_F(LoaderOptionsTest, TheProgramsCallBuildsTheFullChain) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(128, 128));
  ASSERT_EQ(LoadAsTheProgramDoes("cat.bmp", &texture_), S_OK);
  // 128 is 2^7, so halving down to 1 x 1 gives eight levels.
  ExpectLevels({{128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}});
  ExpectCornersOf(128, 128);
}

TEST_F(LoaderOptionsTest, EachLevelIsTheBoxAverageOfTheOneAbove) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(4, 2));
  ASSERT_EQ(Load(0, 0, 0), S_OK);
  // A side that has reached 1 stays there while the other goes on halving.
  ExpectLevels({{4, 2}, {2, 1}, {1, 1}});
  const Picture level1 = ReadLevel(texture_, 1);
  EXPECT_EQ(level1.At(0, 0), 0xFF008080u);  // blue over green: (255 + 255 + 2) / 4 each
  EXPECT_EQ(level1.At(1, 0), 0xFFFF8080u);  // red over white
  // Only two texels are left to average: red is between 0 and 255, 127.5 rounded up to 128, and
  // the other channels are 128 in both.
  EXPECT_EQ(ReadLevel(texture_, 2).At(0, 0), 0xFF808080u);
}

TEST_F(LoaderOptionsTest, APow2DeviceGetsThePictureScaledUp) {
  seams::AdapterProfile profile;
  profile.pow2_textures_only = true;
  // The profile has to be complete and in use before the load, which fits the size to the device.
  UseDevice(profile);
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(100, 60));
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Load(0, 0, 0, D3DFMT_A8R8G8B8, 0, &info), S_OK);
  // Each side goes up to the next power of two by itself: 100 to 128, 60 to 64.
  ExpectLevels({{128, 64}, {64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}});
  ExpectCornersOf(100, 60);
  EXPECT_EQ(info.Width, 100u);  // the file's own size
  EXPECT_EQ(info.Height, 60u);
}

// Larger than the device takes is scaled down to its largest, not refused.
TEST_F(LoaderOptionsTest, APictureLargerThanTheDeviceIsScaledToItsLargest) {
  seams::AdapterProfile profile;
  profile.max_texture_size = 64;
  UseDevice(profile);
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(200, 40));
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Load(0, 0, 1, D3DFMT_A8R8G8B8, 0, &info), S_OK);
  // Sides are limited separately: 200 drops to 64 while 40 already fits, so the picture's
  // proportions are not kept.
  ExpectLevels({{64, 40}});
  ExpectCornersOf(200, 40);
  EXPECT_EQ(info.Width, 200u);
}

// A large photo is decoded at a reduced scale that still covers the texture, then scaled.
TEST_F(LoaderOptionsTest, ALargeJpegIsDecodedSmallerAndScaledToTheDevice) {
  seams::AdapterProfile profile;
  profile.max_texture_size = 64;
  UseDevice(profile);
  JpegFields fields;
  fields.width = 1000;
  fields.height = 504;
  WriteFile(folder_ / "cat.bmp",
            WriteJpeg(fields, [](int x, int y) { return Quadrants(x, y, 1000, 504); }));
  D3DXIMAGE_INFO info{};
  // Declared outside the block so that the figure outlives the probe, whose scope takes in the
  // load but not the writing of the file.
  std::size_t largest = 0;
  {
    const LargestAllocation probe;
    ASSERT_EQ(Load(0, 0, 0, D3DFMT_A8R8G8B8, 0, &info), S_OK);
    largest = probe.bytes();
  }
  // The limit is 252000 bytes. A quarter scale takes 250 x 126 x 4 = 126000 and fits; half scale
  // would take 504000. An eighth would be only 63 rows high, one short of the 64 needed.
  EXPECT_LT(largest, 1000u * 504 * 4 / 8);  // a quarter of each axis, 250 x 126, is enough
  ExpectLevels({{64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}});
  EXPECT_EQ(info.Width, 1000u);  // the file's own size, not the decoded one
  EXPECT_EQ(info.Height, 504u);
  const Picture top = ReadLevel(texture_, 0);
  for (auto [x, y] : {std::pair{0u, 0u}, {63u, 0u}, {0u, 63u}, {63u, 63u}}) {
    // Maps each corner of the 64 x 64 texture to the same corner of the file: 63 becomes column
    // 999 or row 503.
    const std::uint32_t want = Quadrants(x == 0 ? 0 : 999, y == 0 ? 0 : 503, 1000, 504);
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((top.At(x, y) >> shift) & 0xFF),
                  static_cast<int>((want >> shift) & 0xFF), 4)
          << x << ", " << y;
    }
  }
}

TEST_F(LoaderOptionsTest, AnyDeviceTakesTheFilesOwnSize) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(100, 60));
  ASSERT_EQ(LoadAsTheProgramDoes("cat.bmp", &texture_), S_OK);
  // Odd sides round down when halved: 25 x 15 gives 12 x 7, and 3 x 1 gives 1 x 1.
  ExpectLevels({{100, 60}, {50, 30}, {25, 15}, {12, 7}, {6, 3}, {3, 1}, {1, 1}});
}

TEST_F(LoaderOptionsTest, AskedSizesAreScaledTo) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(100, 60));
  // 40 x 20 has other proportions than 100 x 60, so the asked size must be taken as it is.
  ASSERT_EQ(Load(40, 20, 1), S_OK);
  ExpectLevels({{40, 20}});
  ExpectCornersOf(100, 60);
}

TEST_F(LoaderOptionsTest, AskedLevelsAreMade) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(16, 16));
  ASSERT_EQ(Load(0, 0, 3), S_OK);
  // The chain stops at the asked count; a full one from 16 x 16 would have five levels.
  ExpectLevels({{16, 16}, {8, 8}, {4, 4}});
}

TEST_F(LoaderOptionsTest, DefaultMeansTheFilesSizeAndTheFullChain) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(4, 4));
  // Must act as zeros do in the other tests.
  ASSERT_EQ(Load(D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT), S_OK);
  ExpectLevels({{4, 4}, {2, 2}, {1, 1}});
}

TEST_F(LoaderOptionsTest, OtherFormatsAreRefused) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(4, 4));
  // A pointer that is not null shows that the refusal itself clears the output; starting from null
  // would prove nothing.
  texture_ = reinterpret_cast<IDirect3DTexture8*>(std::uintptr_t{0x1});
  EXPECT_EQ(Load(0, 0, 0, D3DFMT_X8R8G8B8), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture_, nullptr);
}

TEST_F(LoaderOptionsTest, MissingArgumentsAreRefused) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(4, 4));
  // Each call leaves out one thing in turn: the output pointer, the device, then the file name.
  // Load cannot be used, since it always passes all three.
  EXPECT_EQ(D3DXCreateTextureFromFileExA(device_, "cat.bmp", 0, 0, 0, 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_MANAGED, 0, 0, 0, nullptr, nullptr, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateTextureFromFileExA(nullptr, "cat.bmp", 0, 0, 0, 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_MANAGED, 0, 0, 0, nullptr, nullptr, &texture_),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateTextureFromFileExA(device_, nullptr, 0, 0, 0, 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_MANAGED, 0, 0, 0, nullptr, nullptr, &texture_),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(texture_, nullptr);
}

TEST_F(LoaderOptionsTest, TheColourKeyBecomesTransparentBlack) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(2, 2));
  // At 2 x 2 each quadrant is a single texel, so the key matches exactly one.
  ASSERT_EQ(Load(0, 0, 1, D3DFMT_A8R8G8B8, 0xFFFF0000), S_OK);  // the top-right quadrant
  const Picture top = ReadLevel(texture_, 0);
  // Alpha and colour are both cleared, not alpha alone.
  EXPECT_EQ(top.At(1, 0), 0x00000000u);
  EXPECT_EQ(top.At(0, 0), 0xFF0000FFu);
  // White has full red too but survives, so the key is compared with the whole colour.
  EXPECT_EQ(top.At(1, 1), 0xFFFFFFFFu);
}

TEST_F(LoaderOptionsTest, ImageInformationDescribesTheFile) {
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(5, 3));
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Load(8, 8, 1, D3DFMT_A8R8G8B8, 0, &info), S_OK);
  // The texture was asked for at 8 x 8, so 5 x 3 can only come from the file.
  EXPECT_EQ(info.Width, 5u);
  EXPECT_EQ(info.Height, 3u);
  EXPECT_EQ(info.Depth, 1u);
  EXPECT_EQ(info.MipLevels, 1u);
  // Reported as 32-bit although the file stores 24 bits a pixel.
  EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
}

TEST_F(LoaderOptionsTest, JpegIsReadByItsContent) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  // One flat colour keeps the JPEG's losses small enough for the tolerance of 4 below.
  SDL_FillRect(surface, nullptr, 0xFF608040u);
  ASSERT_EQ(IMG_SaveJPG(surface, (folder_ / "cat.bmp").c_str(), 95), 0) << SDL_GetError();
  SDL_FreeSurface(surface);
  ASSERT_EQ(LoadAsTheProgramDoes("cat.bmp", &texture_), S_OK);
  const Picture top = ReadLevel(texture_, 0);
  ASSERT_EQ(top.width, 16u);
  ASSERT_EQ(top.height, 8u);
  for (int shift : {0, 8, 16}) {  // lossy: each channel near its own value
    const int got = static_cast<int>((top.At(7, 3) >> shift) & 0xFF);
    const int want = static_cast<int>((0xFF608040u >> shift) & 0xFF);
    EXPECT_LE(std::abs(got - want), 4) << "channel at bit " << shift;
  }
}

TEST_F(LoaderOptionsTest, ASuccessForgetsTheLastFailure) {
  // Nothing has been written yet, so the load fails and leaves a reason of its own behind.
  ASSERT_EQ(LoadAsTheProgramDoes("cat.bmp", &texture_), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // While that reason is held, ErrorString gives it in place of the general text for the code.
  EXPECT_NE(ErrorString(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), "no such file");
  WriteFile(folder_ / "cat.bmp", QuadrantBmp(2, 2));
  ASSERT_EQ(LoadAsTheProgramDoes("cat.bmp", &texture_), S_OK);
  // The same code now gives the general text, which shows that the successful load dropped the
  // stored reason.
  EXPECT_EQ(ErrorString(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), "no such file");
}

}  // namespace
}  // namespace quorvale::d3dx8::testing
