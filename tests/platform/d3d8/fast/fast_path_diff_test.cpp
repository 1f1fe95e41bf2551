// The fast paths against the general path, pixel for pixel with tolerance zero: the program's
// three draws from its own tables (the seed also from pictures of other sizes), then seeds of
// random quads and triangles. Each draw must also take a path its shape allows, so that a
// cascade that never took a fast path would fail too.
#include <algorithm>
#include <random>

#include "map/geometry.h"
#include "tests/platform/d3d8/path_diff_fixture.h"
#include "tests/platform/d3d8/random_scenes.h"

namespace quorvale::testing {
namespace {

using seams::DrawPath;

// The first nine initialisers of a case follow this order. The two texture sizes default to
// kMapSize, so only the cases with a picture of another size spell them out. The table is
// borrowed, and vertices must not exceed its length, because the test indexes it without another
// bound.
struct ProgramDraw {
  const char* name;
  const ScreenVertex* table;
  std::size_t vertices;
  D3DPRIMITIVETYPE type;
  bool back_buffer;
  int target_size;
  DrawPath path;
  int texture_width = kMapSize;  // of the picture it samples
  int texture_height = kMapSize;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name on a
// failure, where it would otherwise dump the struct's bytes.
void PrintTo(const ProgramDraw& draw, std::ostream* out) { *out << draw.name; }

class ProgramDraws : public PathDiffTest, public ::testing::WithParamInterface<ProgramDraw> {};

// Drawn as the program draws them: texel colour alone, point sampling, wrap, default culling.
TEST_P(ProgramDraws, TakeTheirFastPathAndMatchTheGeneralPath) {
  const ProgramDraw& draw = GetParam();
  DrawScene scene;
  scene.back_buffer = draw.back_buffer;
  scene.target_width = scene.target_height = draw.target_size;
  scene.texture = RandomPixels(draw.texture_width, draw.texture_height, 11);
  scene.cull = D3DCULL_CCW;
  scene.type = draw.type;
  for (std::size_t i = 0; i < draw.vertices; ++i) {
    const ScreenVertex& v = draw.table[i];
    // Position and texture coordinates go over unchanged. Each vertex gets an opaque white
    // diffuse, which would leave a texel as it is even where the two are multiplied.
    scene.vertices.push_back({v.x, v.y, v.z, v.rhw, 0xFFFFFFFFu, v.u, v.v});
  }
  const BothWays both = RenderBothWays(scene);
  EXPECT_EQ(Difference(both.fast.pixels, both.general.pixels, "fast"), "");
  // Paths are compared through their names, so that a failure shows a readable path instead of an
  // enum's number.
  EXPECT_STREQ(PathName(both.fast.path), PathName(draw.path));
  // Without this check both runs could have taken the same fast path, and equal pixels would then
  // prove nothing.
  EXPECT_STREQ(PathName(both.general.path), PathName(DrawPath::kGeneral));
}

// The fans of four vertices are two triangles that form one quad and must end in kRectBlit, while
// the map pass is a list of twelve vertices, four triangles, and must end in kTriangles. The 100 x
// 60 picture is the one whose width and height differ, so code that mixed up the two sizes would
// show there.
INSTANTIATE_TEST_SUITE_P(
    Tables, ProgramDraws,
    ::testing::Values(ProgramDraw{"Seed", SeedQuad, 4, D3DPT_TRIANGLEFAN, false, kMapSize,
                                  DrawPath::kRectBlit},
                      ProgramDraw{"Map", MapPassTriangles, 12, D3DPT_TRIANGLELIST, false, kMapSize,
                                  DrawPath::kTriangles},
                      ProgramDraw{"Display", DisplayQuad, 4, D3DPT_TRIANGLEFAN, true, kWindowSize,
                                  DrawPath::kRectBlit},
                      // Pictures of other sizes: samples at fractional texel positions.
                      ProgramDraw{"SeedFrom64x64", SeedQuad, 4, D3DPT_TRIANGLEFAN, false, kMapSize,
                                  DrawPath::kRectBlit, 64, 64},
                      ProgramDraw{"SeedFrom256x256", SeedQuad, 4, D3DPT_TRIANGLEFAN, false,
                                  kMapSize, DrawPath::kRectBlit, 256, 256},
                      ProgramDraw{"SeedFrom100x60", SeedQuad, 4, D3DPT_TRIANGLEFAN, false, kMapSize,
                                  DrawPath::kRectBlit, 100, 60}),
    [](const ::testing::TestParamInfo<ProgramDraw>& c) { return std::string(c.param.name); });

// The map pass moved by whole texels, so that spans run onto the texture's edges (index -1 or
// 128 at a span's end) and must wrap or clamp there, as the stepped path checks span by span.
struct Shift {
  // Names become part of the test's name through the generator below, so they must be unique
  // within the suite and hold only letters, digits and underscores.
  const char* name;
  int du, dv;  // texels
  DWORD address;
};

void PrintTo(const Shift& shift, std::ostream* out) { *out << shift.name; }

class ShiftedMapPasses : public PathDiffTest, public ::testing::WithParamInterface<Shift> {};

TEST_P(ShiftedMapPasses, WrapOrClampAtTheTexturesEdgesAsTheGeneralPathDoes) {
  const Shift& shift = GetParam();
  // The primitive type is not set here, so the test relies on DrawScene's default suiting a table
  // that the Map case above draws as a triangle list.
  DrawScene scene;
  scene.target_width = scene.target_height = kMapSize;
  scene.texture = RandomPixels(kMapSize, kMapSize, 12);
  // Both axes share one addressing mode, so a case that shifts only du or only dv still runs the
  // other axis under that mode.
  scene.address_u = scene.address_v = shift.address;
  for (const ScreenVertex& v : MapPassTriangles) {
    // Texture coordinates count whole textures, so a shift in texels is divided by the map's size:
    // a du of 1 adds 1 / kMap to u. Positions stay put, and the same pixels are covered in every
    // case.
    scene.vertices.push_back({v.x, v.y, v.z, v.rhw, 0xFFFFFFFFu,
                              v.u + static_cast<float>(shift.du) / kMap,
                              v.v + static_cast<float>(shift.dv) / kMap});
  }
  const BothWays both = RenderBothWays(scene);
  EXPECT_EQ(Difference(both.fast.pixels, both.general.pixels, "fast"), "");
  EXPECT_STREQ(PathName(both.fast.path), PathName(DrawPath::kTriangles));
}

// Most cases step one or two texels past an edge. FarClamp moves by 300 and -200, more than a
// whole texture each way, so that clamping is also tried on indices far outside and not only on
// the neighbour of the last texel.
INSTANTIATE_TEST_SUITE_P(Shifts, ShiftedMapPasses,
                         ::testing::Values(Shift{"RightWrap", 1, 0, D3DTADDRESS_WRAP},
                                           Shift{"LeftWrap", -1, 0, D3DTADDRESS_WRAP},
                                           Shift{"DownWrap", 0, 1, D3DTADDRESS_WRAP},
                                           Shift{"UpWrap", 0, -1, D3DTADDRESS_WRAP},
                                           Shift{"BothWrap", 2, 1, D3DTADDRESS_WRAP},
                                           Shift{"RightClamp", 1, 0, D3DTADDRESS_CLAMP},
                                           Shift{"UpLeftClamp", -1, -1, D3DTADDRESS_CLAMP},
                                           Shift{"FarClamp", 300, -200, D3DTADDRESS_CLAMP}),
                         [](const ::testing::TestParamInfo<Shift>& c) {
                           return std::string(c.param.name);
                         });

// A 37 x 19 texture stretched over a quad of the 101 x 53 target: integer magnifications (each
// factor with an unrolled loop and some without), fractional ones and minifications, one pixel
// wide or high, at whole and half-pixel offsets, some hanging over the target's edges.
struct Blit {
  // All four numbers are in target pixels. The magnification follows from them: width / 37 across
  // and height / 19 down, so FiveByTwo has 185 / 37 = 5 and 38 / 19 = 2.
  const char* name;
  float left, top, width, height;
};

void PrintTo(const Blit& blit, std::ostream* out) { *out << blit.name; }

class Blits : public PathDiffTest, public ::testing::WithParamInterface<Blit> {};

TEST_P(Blits, MatchTheGeneralPath) {
  const Blit& blit = GetParam();
  DrawScene scene;
  scene.target_width = 101;
  scene.target_height = 53;
  scene.texture = RandomPixels(37, 19, 13);
  scene.type = D3DPT_TRIANGLEFAN;
  // The far edges may lie outside the 101 x 53 target. FourTimesOver runs from -20 to 128 and from
  // -9 to 67, so it hangs over all four sides, and the clipped pixels must still sample from the
  // right texel.
  const float right = blit.left + blit.width;
  const float bottom = blit.top + blit.height;
  // The corners go round the quad in order, as a fan needs, and carry u and v from 0 to 1, so the
  // whole texture is stretched over the quad whatever its size.
  scene.vertices = {{blit.left, blit.top, 0, 1, 0xFFFFFFFFu, 0, 0},
                    {right, blit.top, 0, 1, 0xFFFFFFFFu, 1, 0},
                    {right, bottom, 0, 1, 0xFFFFFFFFu, 1, 1},
                    {blit.left, bottom, 0, 1, 0xFFFFFFFFu, 0, 1}};
  const BothWays both = RenderBothWays(scene);
  EXPECT_EQ(Difference(both.fast.pixels, both.general.pixels, "fast"), "");
  // Even the extreme shapes must stay on the blit path. ThinnerThanAPixel spans x from 30.75 to
  // 31.25 and, with Direct3D 8's pixel centres at whole coordinates, takes in column 31 alone.
  EXPECT_STREQ(PathName(both.fast.path), PathName(DrawPath::kRectBlit));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, Blits,
    ::testing::Values(Blit{"OneToOne", 3, 2, 37, 19}, Blit{"Twice", 0, 0, 74, 38},
                      Blit{"ThreeTimes", 1, 1, 111, 57}, Blit{"FourTimesOver", -20, -9, 148, 76},
                      Blit{"FiveByTwo", 0.5f, 0.5f, 185, 38}, Blit{"EightByOne", -7, 3, 296, 19},
                      Blit{"NineTimes", -100, -60, 333, 171},
                      Blit{"OneAndAHalf", 2, 2, 55.5f, 28.5f}, Blit{"Half", 10.5f, 4, 18.5f, 9.5f},
                      Blit{"Tenth", 0, 0, 3.7f, 1.9f}, Blit{"OnePixelWide", 50, 0, 1, 53},
                      Blit{"OnePixelHigh", 0, 26, 101, 1}, Blit{"OnePixel", 7, 7, 1, 1},
                      Blit{"HalfPixelWide", 20.5f, 3.5f, 1, 40},
                      Blit{"ThinnerThanAPixel", 30.75f, 3, 0.5f, 30}),
    [](const ::testing::TestParamInfo<Blit>& c) { return std::string(c.param.name); });

// Each of the fifteen seeds below makes this many scenes, 900 in all, and each scene is rendered
// both ways. One generator runs through a seed's draws, so raising the number adds draws at the
// end and leaves the earlier ones as they were.
constexpr int kDrawsPerSeed = 60;

struct RandomCase {
  const char* name;
  std::uint32_t seed;
  RandomDraw (*make)(std::mt19937&);
};

// These wrappers fix the extra argument so that all generators fit the one function pointer in
// RandomCase. The engine must go by reference: a copy would make the same scene in every round.
RandomDraw Separable(std::mt19937& random) { return RandomQuad(random, QuadMapping::kSeparable); }
RandomDraw Affine(std::mt19937& random) { return RandomQuad(random, QuadMapping::kAffine); }
RandomDraw NotPlanar(std::mt19937& random) { return RandomQuad(random, QuadMapping::kNotPlanar); }
RandomDraw ExactTriangles(std::mt19937& random) { return RandomTriangles(random, true); }
RandomDraw AnyTriangles(std::mt19937& random) { return RandomTriangles(random, false); }

void PrintTo(const RandomCase& c, std::ostream* out) { *out << c.name; }

class RandomDraws : public PathDiffTest, public ::testing::WithParamInterface<RandomCase> {};

// The generator's state carries over from draw to draw, so a failing draw is reproduced by running
// its seed from the start, not by starting at that index.
TEST_P(RandomDraws, MatchTheGeneralPathAndTakeAPathTheirShapeAllows) {
  std::mt19937 random(GetParam().seed);
  for (int i = 0; i < kDrawsPerSeed; ++i) {
    const RandomDraw draw = GetParam().make(random);
    const BothWays both = RenderBothWays(draw.scene);
    // An ASSERT ends the seed at its first bad draw, and the message names its index.
    ASSERT_EQ(Difference(both.fast.pixels, both.general.pixels, "fast"), "") << "draw " << i;
    // The generator lists the paths it allows for the scene it made, and the fast run may take any
    // one of them. An empty list would fail the draw.
    ASSERT_NE(std::find(draw.paths.begin(), draw.paths.end(), both.fast.path), draw.paths.end())
        << "draw " << i << " took the " << PathName(both.fast.path) << " path";
  }
}

// The C++ standard fixes the numbers std::mt19937 yields for a seed, but not those of the
// library's distributions. Changing a seed changes every scene of its case.
INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomDraws,
    ::testing::Values(RandomCase{"Separable1", 1, Separable},
                      RandomCase{"Separable2", 2, Separable},
                      RandomCase{"Separable3", 3, Separable},
                      RandomCase{"Separable4", 4, Separable}, RandomCase{"Affine1", 11, Affine},
                      RandomCase{"Affine2", 12, Affine}, RandomCase{"Affine3", 13, Affine},
                      RandomCase{"Affine4", 14, Affine}, RandomCase{"NotPlanar1", 21, NotPlanar},
                      RandomCase{"NotPlanar2", 22, NotPlanar},
                      RandomCase{"ExactTriangles1", 31, ExactTriangles},
                      RandomCase{"ExactTriangles2", 32, ExactTriangles},
                      RandomCase{"ExactTriangles3", 33, ExactTriangles},
                      RandomCase{"AnyTriangles1", 41, AnyTriangles},
                      RandomCase{"AnyTriangles2", 42, AnyTriangles}),
    [](const ::testing::TestParamInfo<RandomCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quorvale::testing
