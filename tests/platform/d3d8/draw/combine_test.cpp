// Stage 0's colour and alpha operations on the texel and the diffuse colour, what each target
// format keeps of alpha, and the exact interpolation of the diffuse colour.
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

// Draws quads that carry a diffuse colour through texture stage 0 and compares the pixels read
// back with exact values. The parameterised suite sets the stage's colour and alpha operations
// from a table, over a one-colour texture and a constant diffuse colour, so each case has a single
// expected result. The other two tests route the diffuse colour to the output and check what the
// back buffer stores of alpha and how a ramp is interpolated. Stage states have to be set before
// the draw that uses them.
constexpr std::uint32_t kTexel = 0x80FF4000u;
// Modulation multiplies channel by channel and divides by 255. With kTexel, red gives 0xFF * 0x80
// / 0xFF = 0x80, and green 0x40 * 0x80 / 0xFF, about 32.1, gives 0x20.
constexpr std::uint32_t kDiffuse = 0x40808080u;

struct CombineCase {
  const char* name;
  DWORD colour_op, colour_arg1, colour_arg2;
  DWORD alpha_op, alpha_arg1, alpha_arg2;
  bool bind_texture;
  std::uint32_t expected;  // on an A8R8G8B8 target
};

class Combine : public DeviceTest, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(Combine, ComputesTheStageOutput) {
  const CombineCase& c = GetParam();
  IDirect3DTexture8* texture = MakeTexture(Filled(2, 2, kTexel));
  IDirect3DSurface8* target = Level0(MakeTarget(4, 4));
  // All six states are set in every case, so none of them relies on a default; the later stages
  // stay disabled and pass the result on.
  const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> states[] = {
      {D3DTSS_COLOROP, c.colour_op},     {D3DTSS_COLORARG1, c.colour_arg1},
      {D3DTSS_COLORARG2, c.colour_arg2}, {D3DTSS_ALPHAOP, c.alpha_op},
      {D3DTSS_ALPHAARG1, c.alpha_arg1},  {D3DTSS_ALPHAARG2, c.alpha_arg2}};
  for (const auto& [type, value] : states) device_->SetTextureStageState(0, type, value);
  device_->SetTexture(0, c.bind_texture ? texture : nullptr);
  const std::vector<ColouredVertex> quad = {{0, 0, 0, 1, kDiffuse, 0, 0},
                                            {4, 0, 0, 1, kDiffuse, 1, 0},
                                            {4, 4, 0, 1, kDiffuse, 1, 1},
                                            {0, 4, 0, 1, kDiffuse, 0, 1}};
  ASSERT_EQ(DrawColoured(target, D3DPT_TRIANGLEFAN, quad), S_OK);
  EXPECT_EQ(Difference(ReadSurface(target), Filled(4, 4, c.expected), "target"), "");
}

// D3DTA_CURRENT means the output of the previous stage. Stage 0 has none, so there it reads the
// diffuse colour.
constexpr DWORD kTex = D3DTA_TEXTURE, kDif = D3DTA_DIFFUSE, kCur = D3DTA_CURRENT;
constexpr DWORD kSel1 = D3DTOP_SELECTARG1, kSel2 = D3DTOP_SELECTARG2, kMod = D3DTOP_MODULATE;

// Disabling the colour operation turns off the whole stage: that case still selects the texture's
// alpha, yet 0x40 from the diffuse colour comes out. Disabling only the alpha operation leaves the
// colour running, hence 0x40FF4000.
INSTANTIATE_TEST_SUITE_P(
    Operations, Combine,
    ::testing::Values(
        // The defaults: texture times diffuse, texture alpha.
        CombineCase{"Defaults", kMod, kTex, kCur, kSel1, kTex, kCur, true, 0x80802000u},
        CombineCase{"SelectTexture", kSel1, kTex, kDif, kSel1, kTex, kDif, true, kTexel},
        CombineCase{"SelectDiffuse", kSel2, kTex, kDif, kSel2, kTex, kDif, true, kDiffuse},
        CombineCase{"CurrentIsDiffuse", kSel1, kCur, kTex, kSel1, kCur, kTex, true, kDiffuse},
        CombineCase{"ColourFromTextureAlphaFromDiffuse", kSel1, kTex, kDif, kSel1, kDif, kTex, true,
                    0x40FF4000u},
        CombineCase{"ModulatedAlpha", kSel1, kTex, kDif, kMod, kTex, kDif, true, 0x20FF4000u},
        CombineCase{"DisabledStagePassesDiffuse", D3DTOP_DISABLE, kTex, kDif, kSel1, kTex, kDif,
                    true, kDiffuse},
        CombineCase{"DisabledAlphaIsDiffuseAlpha", kSel1, kTex, kDif, D3DTOP_DISABLE, kTex, kDif,
                    true, 0x40FF4000u},
        // Without a texture the texture argument reads opaque white, so the default modulate
        // shows the diffuse colour, as untextured drawing does on the platform.
        CombineCase{"NoTextureModulates", kMod, kTex, kCur, kSel1, kTex, kCur, false, 0xFF808080u},
        CombineCase{"NoTextureSelected", kSel1, kTex, kDif, kSel1, kTex, kDif, false, 0xFFFFFFFFu}),
    [](const ::testing::TestParamInfo<CombineCase>& c) { return std::string(c.param.name); });

TEST_F(DeviceTest, AnX8R8G8B8TargetKeepsAlphaOpaque) {
  Out<IDirect3DSurface8> back_buffer;
  ASSERT_EQ(device_->GetRenderTarget(&back_buffer), S_OK);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // The corners lie at 0 and 64 in pixel units, so the quad covers the whole back buffer and each
  // pixel can be compared.
  const std::vector<ColouredVertex> quad = {{0, 0, 0, 1, 0x10203040, 0, 0},
                                            {64, 0, 0, 1, 0x10203040, 1, 0},
                                            {64, 64, 0, 1, 0x10203040, 1, 1},
                                            {0, 64, 0, 1, 0x10203040, 0, 1}};
  ASSERT_EQ(DrawColoured(back_buffer.get(), D3DPT_TRIANGLEFAN, quad), S_OK);
  // The stage puts out 0x10203040. The format has no alpha to store, so 0x10 is lost and reads
  // back as 0xFF.
  EXPECT_EQ(Difference(ReadSurface(back_buffer.get()), Filled(64, 64, 0xFF203040), "target"), "");
}

// A horizontal ramp from 0 at x = 0 to 255 at x = 255: pixel i takes exactly i in every channel.
TEST_F(DeviceTest, TheDiffuseColourIsInterpolatedExactly) {
  IDirect3DSurface8* target = Level0(MakeTarget(256, 4));
  // Only alpha needs changing. With no texture the default modulate multiplies white by the
  // diffuse colour, but the default alpha would be the opaque one of the missing texture.
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  const std::vector<ColouredVertex> ramp = {{0, 0, 0, 1, 0x00000000, 0, 0},
                                            {255, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                            {255, 4, 0, 1, 0xFFFFFFFF, 0, 0},
                                            {0, 4, 0, 1, 0x00000000, 0, 0}};
  ASSERT_EQ(DrawColoured(target, D3DPT_TRIANGLEFAN, ramp), S_OK);
  const Pixels drawn = ReadSurface(target);
  for (int y = 0; y < 4; ++y) {
    // Stops before column 255: the ramp's right edge lies there, and pixels on a right edge are
    // not drawn.
    for (std::uint32_t x = 0; x < 255; ++x) {
      // The multiplication copies x into all four channels: 16 becomes 0x10101010. ASSERT stops at
      // the first wrong pixel instead of reporting up to 1020 of them.
      ASSERT_EQ(drawn.At(static_cast<int>(x), y), x * 0x01010101u) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace quorvale::testing
