// The program's three draws on a device whose interpolation is a few units in the last place off
// (seams::NudgeTexCoords), as real devices are: every sample sits inside its texel, so each draw
// still takes exactly the texels it must and the map still brings the picture back after 96
// steps. Samples put on texel borders instead take the neighbour as soon as they are nudged down.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "map/geometry.h"
#include "platform/d3d8/exact/sampling.h"
#include "platform/seams/draw_path_seam.h"
#include "tests/platform/d3d8/path_diff_fixture.h"
#include "tests/support/map_facts.h"

namespace quorvale::testing {
namespace {

using seams::DrawPath;

// Pixel (i, j) of a width x height result holds source's texel texel_of(i, j), wrapped.
using TexelOf = std::function<std::pair<int, int>(int i, int j)>;

Pixels Gathered(const Pixels& source, int width, int height, const TexelOf& texel_of,
                std::uint32_t set_bits = 0) {
  Pixels result = Filled(width, height, 0);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const auto [x, y] = texel_of(i, j);
      result.values[static_cast<std::size_t>(j) * width + i] =
          source.At((x % source.width + source.width) % source.width,
                    (y % source.height + source.height) % source.height) |
          set_bits;
    }
  }
  return result;
}

std::pair<int, int> CatMap(int i, int j) { return {2 * i + j, i + j}; }
std::pair<int, int> Block(int p, int q) { return {p / kWindowScale, q / kWindowScale}; }

// A table's vertices for the fixture, with every texture coordinate moved by -shift.
std::vector<Vertex> Table(const ScreenVertex* first, std::size_t count, float shift = 0) {
  std::vector<Vertex> vertices;
  for (std::size_t i = 0; i < count; ++i) {
    const ScreenVertex& s = first[i];
    vertices.push_back({s.x, s.y, s.z, s.rhw, s.u - shift, s.v - shift});
  }
  return vertices;
}

constexpr std::uint32_t kOpaque = 0xFF000000u;  // what an X8R8G8B8 back buffer reads back

// The three draws as the program makes them, from tables moved by -shift.
class ProgramDrawsTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    Recreate(WindowedParams(kWindowSize, kWindowSize));
    for (auto*& target : targets_) target = MakeTarget(kMapSize, kMapSize);
  }
  void TearDown() override {
    seams::NudgeTexCoords(nullptr);
    DeviceTest::TearDown();
  }

  Pixels Seed(const Pixels& picture, float shift = 0) {
    EXPECT_EQ(Draw(Level0(targets_[0]), MakeTexture(picture), D3DPT_TRIANGLEFAN,
                   Table(SeedQuad, 4, shift)),
              S_OK);
    return ReadSurface(Level0(targets_[0]));
  }
  // One map pass from target `from` into the other.
  Pixels Step(int from, float shift = 0) {
    EXPECT_EQ(Draw(Level0(targets_[1 - from]), targets_[from], D3DPT_TRIANGLELIST,
                   Table(MapPassTriangles, 12, shift)),
              S_OK);
    return ReadSurface(Level0(targets_[1 - from]));
  }
  // Target `index` on the back buffer.
  Pixels Show(int index, float shift = 0) {
    Out<IDirect3DSurface8> back_buffer;
    EXPECT_EQ(device_->GetRenderTarget(&back_buffer), S_OK);
    EXPECT_EQ(
        Draw(back_buffer.get(), targets_[index], D3DPT_TRIANGLEFAN, Table(DisplayQuad, 4, shift)),
        S_OK);
    return ReadSurface(back_buffer.get());
  }

  IDirect3DTexture8* targets_[2] = {};
};

// A nudge that moves every coordinate the same way.
seams::TexCoordNudge Everywhere(int ulps) {
  return [ulps](int, int, int) { return ulps; };
}

// Up at one pixel, down at the next, and the other way round for v.
int Alternating(int x, int y, int axis) { return (x + y + axis) % 2 == 0 ? 2 : -2; }

// A fixed pseudo-random nudge in [-4, 4] for every pixel and axis.
int Scattered(int x, int y, int axis) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
                    static_cast<std::uint32_t>(y) * 0x85EBCA77u ^
                    static_cast<std::uint32_t>(axis + 1) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<int>(h % 9) - 4;
}

struct NudgeCase {
  const char* name;
  seams::TexCoordNudge nudge;
};

void PrintTo(const NudgeCase& c, std::ostream* out) { *out << c.name; }

class NudgedDraws : public ProgramDrawsTest, public ::testing::WithParamInterface<NudgeCase> {
 protected:
  void SetUp() override {
    ProgramDrawsTest::SetUp();
    seams::NudgeTexCoords(GetParam().nudge);
  }
  // The nudge only acts on the general path, so a draw that took another would prove nothing.
  static void ExpectGeneralPath() {
    EXPECT_STREQ(PathName(seams::LastDrawPath()), PathName(DrawPath::kGeneral));
  }
};

TEST_P(NudgedDraws, TheSeedStillCopiesTexelForTexel) {
  const Pixels picture = RandomPixels(kMapSize, kMapSize, 21);
  EXPECT_EQ(Difference(Seed(picture), picture, "seed"), "");
  ExpectGeneralPath();
}

TEST_P(NudgedDraws, OneMapPassIsStillTheCatMapExactly) {
  const Pixels source = RandomPixels(kMapSize, kMapSize, 22);
  WriteLevel(targets_[0], 0, source);
  EXPECT_EQ(Difference(Step(0), Gathered(source, kMapSize, kMapSize, CatMap), "map-pass"), "");
  ExpectGeneralPath();
}

TEST_P(NudgedDraws, NinetySixStepsStillBringThePictureBack) {
  const Pixels source = RandomPixels(kMapSize, kMapSize, 23);
  WriteLevel(targets_[0], 0, source);
  Pixels last;
  for (int step = 0; step < kWindowPeriod; ++step) last = Step(step % 2);
  EXPECT_EQ(Difference(last, source, "period"), "");
}

TEST_P(NudgedDraws, TheDisplayStillShowsFourByFourBlocks) {
  const Pixels picture = RandomPixels(kMapSize, kMapSize, 24);
  WriteLevel(targets_[1], 0, picture);
  EXPECT_EQ(
      Difference(Show(1), Gathered(picture, kWindowSize, kWindowSize, Block, kOpaque), "display"),
      "");
  ExpectGeneralPath();
}

INSTANTIATE_TEST_SUITE_P(
    Nudges, NudgedDraws,
    ::testing::Values(NudgeCase{"OneDown", Everywhere(-1)}, NudgeCase{"OneUp", Everywhere(1)},
                      NudgeCase{"FourDown", Everywhere(-4)}, NudgeCase{"FourUp", Everywhere(4)},
                      NudgeCase{"Alternating", Alternating}, NudgeCase{"Scattered", Scattered}),
    [](const ::testing::TestParamInfo<NudgeCase>& c) { return std::string(c.param.name); });

// The nudge itself: the coordinate as a float, moved by whole units in the last place, floored.
struct NudgedTexelCase {
  double texels;  // the exact coordinate, in texels
  int size;
  int ulps;
  std::int64_t texel;
};

TEST(NudgedTexel, MovesTheFloatByWholeUnitsInTheLastPlace) {
  const NudgedTexelCase cases[] = {
      {5, 128, 0, 5},     {5, 128, -1, 4},      {5, 128, 1, 5},    {0, 128, -1, -1},
      {127, 128, 1, 127}, {5.5, 128, -4, 5},    {5.5, 128, 4, 5},  {0.125, 128, -3, 0},
      {50, 100, -1, 49},  {50.25, 100, -1, 50}, {-3, 128, -1, -4}, {-3, 128, 1, -3},
  };
  for (const NudgedTexelCase& c : cases) {
    const auto fixed = static_cast<d3d8::Int128>(c.texels * 65536);
    EXPECT_EQ(d3d8::NudgedTexel(fixed, c.size, c.ulps), c.texel)
        << c.texels << " texels of " << c.size << ", " << c.ulps << " ulps";
  }
}

// The same draws with their samples put back on the texel borders, nudged one unit down: each
// sample on a border takes the texel before it, so the seam does move samples across borders.
class BorderSamples : public ProgramDrawsTest {
 protected:
  void SetUp() override {
    ProgramDrawsTest::SetUp();
    seams::NudgeTexCoords(Everywhere(-1));
  }
};

std::pair<int, int> OneBefore(int i, int j) { return {i - 1, j - 1}; }
std::pair<int, int> CatMapOfOneBefore(int i, int j) { return {2 * i + j - 1, i + j - 1}; }
// On the display only every fourth row and column samples on a border.
int BlockOrBefore(int p) { return p % kWindowScale == 0 ? p / kWindowScale - 1 : p / kWindowScale; }
std::pair<int, int> BlockOrOneBefore(int p, int q) { return {BlockOrBefore(p), BlockOrBefore(q)}; }

TEST_F(BorderSamples, TakeTheTexelBeforeInTheSeed) {
  const Pixels picture = RandomPixels(kMapSize, kMapSize, 31);
  EXPECT_EQ(Difference(Seed(picture, kHalfTexel), Gathered(picture, kMapSize, kMapSize, OneBefore),
                       "seed"),
            "");
}

TEST_F(BorderSamples, TakeTheTexelBeforeInTheMapPass) {
  const Pixels source = RandomPixels(kMapSize, kMapSize, 32);
  WriteLevel(targets_[0], 0, source);
  EXPECT_EQ(Difference(Step(0, kHalfTexel), Gathered(source, kMapSize, kMapSize, CatMapOfOneBefore),
                       "map-pass"),
            "");
}

TEST_F(BorderSamples, TakeTheTexelBeforeInTheDisplay) {
  const Pixels picture = RandomPixels(kMapSize, kMapSize, 33);
  WriteLevel(targets_[1], 0, picture);
  EXPECT_EQ(
      Difference(Show(1, kHalfPixel),
                 Gathered(picture, kWindowSize, kWindowSize, BlockOrOneBefore, kOpaque), "display"),
      "");
}

}  // namespace
}  // namespace quorvale::testing
