// The fast paths' parts against what they stand for: the stepped walker against RowSpan, the
// texel transform against the stage's combiner byte by byte, and which pairs of triangles count
// as a screen-aligned rectangle.
#include <random>

#include "platform/d3d8/draw/stage_combiner.h"
#include "platform/d3d8/fast/rect_detect.h"
#include "platform/d3d8/objects/pixels.h"
#include "platform/d3d8/raster/walk.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

using d3d8::Cull;
using d3d8::PixelRect;
using d3d8::SetupVertex;
using d3d8::TriangleSetup;

// Checks three parts of the fast paths on their own, without a device. Random triangles go through
// both RowSpanStepper and RowSpan, which must agree on each row; FlatTexelTransform is held
// against an exhaustive search of byte values and against the combiner itself; FindScreenRect gets
// pairs of triangles written out by hand with the expected rectangle. The three groups are
// independent, and this helper gives the first and the last their vertices, at depth 0 with rhw 1
// and opaque white.
SetupVertex Corner(float x, float y, float u = 0, float v = 0) {
  return {x, y, 0, 1, u, v, 0xFFFFFFFFu};
}

struct WalkCase {
  const char* name;
  std::uint32_t seed;
  float range;  // vertex coordinates within [-range, 2 range]
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class SteppedWalk : public ::testing::TestWithParam<WalkCase> {};

// RowSpan works out a row from nothing but the triangle, the row and the clip, while the stepper
// carries state from row to row. An error in stepping would therefore show up as a drift between
// the two on later rows.
TEST_P(SteppedWalk, GivesRowSpansRunsRowForRow) {
  std::mt19937 random(GetParam().seed);
  const float range = GetParam().range;
  std::uniform_real_distribution<float> coordinate(-range, 2 * range);
  for (int n = 0; n < 300; ++n) {
    SetupVertex v[3];
    for (SetupVertex& corner : v) corner = Corner(coordinate(random), coordinate(random));
    if (n % 3 == 0) v[1].y = v[0].y;  // a horizontal edge: a = 0 along rows
    TriangleSetup triangle;
    // A triangle the setup turns down has no rows to walk, so it is passed over. Culling is off,
    // so that random windings of both kinds are walked.
    if (!d3d8::SetUpTriangle(v, Cull::kNone, std::nullopt, triangle)) continue;
    // The left edge falls between -16 and 47 and the width between 1 and 200, so spans get cut on
    // either side and the clip is never empty.
    const int left = static_cast<int>(random() % 64) - 16;
    const PixelRect clip{left, -8, left + 1 + static_cast<int>(random() % 200), 300};
    // The triangle's last row is inclusive but the clip's bottom is exclusive, hence the 1 taken
    // off: a bottom of 300 makes 299 the last row to walk.
    const int top = std::max(triangle.first_row, clip.top);
    const int bottom = std::min(triangle.last_row, clip.bottom - 1);
    if (top > bottom) continue;
    // The stepper starts at the first row walked, which is the clip's top when the triangle begins
    // above it.
    d3d8::RowSpanStepper stepper(triangle, top, clip);
    // The stepper advances in the loop header, so the continue for an uncovered row still moves it
    // on. Inside the body it would be skipped there and fall a row behind y.
    for (int y = top; y <= bottom; ++y, stepper.NextRow()) {
      int begin = 0, end = 0, stepped_begin = 0, stepped_end = 0;
      const bool covered = d3d8::RowSpan(triangle, y, clip, begin, end);
      ASSERT_EQ(stepper.Span(stepped_begin, stepped_end), covered)
          << "triangle " << n << " row " << y;
      // For an uncovered row only the answer has to agree; the ends are not compared.
      if (!covered) continue;
      ASSERT_EQ(stepped_begin, begin) << "triangle " << n << " row " << y;
      ASSERT_EQ(stepped_end, end) << "triangle " << n << " row " << y;
    }
  }
}

// The range scales the triangles while the clip stays a few hundred pixels in size. Sliver keeps
// coordinates between -0.75 and 1.5, where few pixel centres can be hit; Far reaches from -524288
// to 1048576, so the edges are very long against the rows walked.
INSTANTIATE_TEST_SUITE_P(Ranges, SteppedWalk,
                         ::testing::Values(WalkCase{"Small", 1, 3}, WalkCase{"Target", 2, 100},
                                           WalkCase{"Sliver", 3, 0.75f},
                                           WalkCase{"Far", 4, 1 << 19}),
                         [](const ::testing::TestParamInfo<WalkCase>& c) {
                           return std::string(c.param.name);
                         });

// Every stage setting the device knows, with diffuse colours whose bytes are 0, 255 or neither.
class TexelTransforms : public ::testing::TestWithParam<D3DFORMAT> {};

// Three operations each for colour and alpha and four pairs of arguments make 36 stages; with
// sampling on and off and six diffuse colours that is 432 combinations per format.
constexpr DWORD kOps[] = {D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE};
constexpr DWORD kArgs[] = {D3DTA_TEXTURE, D3DTA_DIFFUSE};

// Whether each byte of the stage's result is the texel's own byte or does not depend on it,
// found by trying every value of that byte.
bool FoldsIntoAMask(const d3d8::StageCombiner& combiner, bool samples, std::uint32_t diffuse,
                    D3DFORMAT format) {
  // Each byte is judged by itself, with the texel's other bytes at 0. That is enough because
  // selecting and modulating work on each channel apart.
  for (int shift = 0; shift < 32; shift += 8) {
    bool identity = true;
    bool constant = true;
    const auto out = [&](std::uint32_t byte) {
      // Without sampling the texel is all ones whatever the byte tried, so the result is constant
      // by construction.
      const std::uint32_t texel = samples ? byte << shift : 0xFFFFFFFFu;
      // The byte is taken after StoredColour, so what the target format does to it counts as part
      // of the result.
      return (d3d8::StoredColour(format, d3d8::Combine(combiner, texel, diffuse)) >> shift) & 0xFF;
    };
    // Modulating by a diffuse byte of 255 gives back each value, so identity holds; by 0 it gives
    // 0 throughout, so constant holds. By 0x80 neither does: 0 stays 0, but 255 comes out near
    // 128.
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      identity = identity && out(byte) == byte;
      constant = constant && out(byte) == out(0);
    }
    // One byte that is neither rules out the whole colour, even if the other three would fold.
    if (!identity && !constant) return false;
  }
  return true;
}

TEST_P(TexelTransforms, FoldExactlyTheStagesThatAMaskCanStandFor) {
  const D3DFORMAT format = GetParam();
  std::mt19937 random(5);
  // The first four colours consist of bytes 0 and 255 alone. The fifth has an alpha of 0x80 and
  // the last a red of 0x7F and a blue of 0x01, which under modulation must stop the fold.
  const std::uint32_t diffuses[] = {0xFFFFFFFFu, 0u,          0xFF00FF00u,
                                    0x00FFFF00u, 0x80FF00FFu, 0xFF7F0001u};
  int folded = 0;
  for (DWORD colour_op : kOps)
    for (DWORD alpha_op : kOps)
      for (DWORD a1 : kArgs)
        for (DWORD a2 : kArgs) {
          // Each stage starts afresh from the defaults, so nothing set for one combination carries
          // over to the next.
          d3d8::StageStates stage = d3d8::DefaultPipelineState(false).stages[0];
          stage[D3DTSS_COLOROP] = colour_op;
          stage[D3DTSS_ALPHAOP] = alpha_op;
          // The arguments are crossed between colour and alpha. With texture as a1 and diffuse as
          // a2, and the first argument selected for both, colour comes from the texture and alpha
          // from the diffuse, so masks that treat the two differently are reached as well.
          stage[D3DTSS_COLORARG1] = stage[D3DTSS_ALPHAARG2] = a1;
          stage[D3DTSS_COLORARG2] = stage[D3DTSS_ALPHAARG1] = a2;
          const d3d8::StageCombiner combiner = *d3d8::FirstStageCombiner(stage);
          for (const bool samples : {true, false}) {
            for (const std::uint32_t diffuse : diffuses) {
              const auto transform = d3d8::FlatTexelTransform(combiner, samples, diffuse, format);
              // Checked in both directions: a fold that is missed fails just as one that is
              // wrongly offered does.
              ASSERT_EQ(transform.has_value(), FoldsIntoAMask(combiner, samples, diffuse, format))
                  << "ops " << colour_op << "/" << alpha_op << " diffuse " << std::hex << diffuse;
              if (!transform) continue;
              ++folded;
              for (int n = 0; n < 64; ++n) {
                const auto texel = static_cast<std::uint32_t>(random());
                const std::uint32_t expected = d3d8::StoredColour(
                    format, d3d8::Combine(combiner, samples ? texel : 0xFFFFFFFFu, diffuse));
                // Apply gets the random texel even when the stage does not sample, while the
                // expected value is built from all ones. The transform must then give the same
                // result for any texel.
                ASSERT_EQ(transform->Apply(texel), expected);
              }
            }
          }
        }
  // Guards against a run in which nothing folded and the comparison of texels was never reached.
  EXPECT_GT(folded, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, TexelTransforms,
                         ::testing::Values(D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8));

// Two triangles, and the pixel rectangle they make, if they make one.
struct RectCase {
  const char* name;
  // The first three vertices are one triangle and the last three the other, in drawing order.
  std::array<SetupVertex, 6> vertices;
  Cull cull;
  // Empty means that the pair must be refused. That differs from a rectangle without pixels, which
  // is recognised and has equal left and right.
  std::optional<PixelRect> covered;
};

void PrintTo(const RectCase& c, std::ostream* out) { *out << c.name; }

class ScreenRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(ScreenRects, AreRecognisedWithTheirCoveredPixels) {
  const RectCase& c = GetParam();
  const SetupVertex first[3] = {c.vertices[0], c.vertices[1], c.vertices[2]};
  const SetupVertex second[3] = {c.vertices[3], c.vertices[4], c.vertices[5]};
  const PixelRect clip{-100, -100, 100, 100};
  const auto rect = d3d8::FindScreenRect(first, second, c.cull, d3d8::TexelSpace{8, 8}, clip);
  // Ends the test on a mismatch, because the lines below read both optionals.
  ASSERT_EQ(rect.has_value(), c.covered.has_value());
  if (!rect) return;
  // Right and bottom are exclusive and pixel centres lie at whole coordinates, so every edge
  // rounds up: corners from 0.5 to 3.5 cover the pixels 1, 2 and 3, which gives left 1 and right
  // 4.
  EXPECT_EQ(rect->covered.left, c.covered->left);
  EXPECT_EQ(rect->covered.top, c.covered->top);
  EXPECT_EQ(rect->covered.right, c.covered->right);
  EXPECT_EQ(rect->covered.bottom, c.covered->bottom);
}

// A rectangle 4 wide and 2 high with u = x / 4 and v = y / 2, so that all four corners lie on one
// texture plane.
const SetupVertex kTL = Corner(0, 0, 0, 0), kTR = Corner(4, 0, 1, 0), kBR = Corner(4, 2, 1, 1),
                  kBL = Corner(0, 2, 0, 1);

// Top left, top right, bottom right is clockwise on a screen whose y grows downwards, so it
// survives counter-clockwise culling. MixedWindingsOneCulled loses its second triangle that way
// and only half a rectangle is left. SharedSideNotDiagonal shares the side from top right to
// bottom left, the rectangle's other diagonal, and is accepted. In NotOnePlane the bottom left
// corner has u = 0.25 where the first triangle's plane gives 0.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenRects,
    ::testing::Values(
        RectCase{"FanOrder",
                 {kTL, kTR, kBR, kTL, kBR, kBL},
                 Cull::kCounterClockwise,
                 PixelRect{0, 0, 4, 2}},
        RectCase{"OtherDiagonal",
                 {kTR, kBR, kBL, kTR, kBL, kTL},
                 Cull::kCounterClockwise,
                 PixelRect{0, 0, 4, 2}},
        RectCase{"RotatedCorners",
                 {kBR, kTL, kTR, kBL, kTL, kBR},
                 Cull::kCounterClockwise,
                 PixelRect{0, 0, 4, 2}},
        RectCase{"CounterClockwiseKept",
                 {kTL, kBR, kTR, kTL, kBL, kBR},
                 Cull::kNone,
                 PixelRect{0, 0, 4, 2}},
        RectCase{"CounterClockwiseCulled",
                 {kTL, kBR, kTR, kTL, kBL, kBR},
                 Cull::kCounterClockwise,
                 std::nullopt},
        RectCase{"MixedWindingsOneCulled",
                 {kTL, kTR, kBR, kTL, kBL, kBR},
                 Cull::kCounterClockwise,
                 std::nullopt},
        RectCase{"HalfPixelCorners",
                 {Corner(0.5f, 0.5f), Corner(3.5f, 0.5f), Corner(3.5f, 2.5f), Corner(0.5f, 0.5f),
                  Corner(3.5f, 2.5f), Corner(0.5f, 2.5f)},
                 Cull::kNone,
                 PixelRect{1, 1, 4, 3}},
        RectCase{"SubPixelNoCentre",
                 {Corner(0.25f, 0.25f), Corner(0.75f, 0.25f), Corner(0.75f, 0.75f),
                  Corner(0.25f, 0.25f), Corner(0.75f, 0.75f), Corner(0.25f, 0.75f)},
                 Cull::kNone,
                 PixelRect{1, 1, 1, 1}},
        RectCase{
            "Trapezoid", {kTL, kTR, kBR, kTL, kBR, Corner(1, 2, 0, 1)}, Cull::kNone, std::nullopt},
        RectCase{"SharedSideNotDiagonal",
                 {kTL, kTR, kBL, kTR, kBR, kBL},
                 Cull::kNone,
                 PixelRect{0, 0, 4, 2}},
        RectCase{"SharedCornerWithOtherCoordinates",
                 {kTL, kTR, kBR, Corner(0, 0, 0.5f, 0), kBR, kBL},
                 Cull::kNone,
                 std::nullopt},
        RectCase{"NotOnePlane",
                 {kTL, kTR, kBR, kTL, kBR, Corner(0, 2, 0.25f, 1)},
                 Cull::kNone,
                 std::nullopt},
        RectCase{
            "TheSameTriangleTwice", {kTL, kTR, kBR, kTL, kTR, kBR}, Cull::kNone, std::nullopt}),
    [](const ::testing::TestParamInfo<RectCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quorvale::testing
