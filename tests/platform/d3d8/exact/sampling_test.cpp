// Point sampling: texel floor(u * W), so a sample on a border takes the higher texel, then wrap
// (a true modulo, also below 0 and from 1 up) or clamp.
#include <cmath>

#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

constexpr int kTexels = 8;

struct SampleCase {
  const char* name;
  bool along_v;     // the coordinate runs down the target instead of across
  float from, to;   // the coordinate at the target's first and far edge
  int target_size;  // pixels along the run
  DWORD address;
};

// What pixel i must take, from the coordinate's exact value (all values here are dyadic).
int ExpectedTexel(const SampleCase& c, int i) {
  const double u = c.from + (double{c.to} - c.from) * i / c.target_size;
  const auto texel = static_cast<long>(std::floor(u * kTexels));
  if (c.address == D3DTADDRESS_CLAMP) return static_cast<int>(std::clamp(texel, 0L, kTexels - 1L));
  return static_cast<int>(((texel % kTexels) + kTexels) % kTexels);
}

class PointSampling : public DeviceTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(PointSampling, TakesTheTexelWhoseCellHoldsTheSample) {
  const SampleCase& c = GetParam();
  const int w = c.along_v ? 1 : kTexels;
  const int h = c.along_v ? kTexels : 1;
  Pixels texels{w, h, {}};
  for (int i = 0; i < kTexels; ++i) texels.values.push_back(0xFF000000u | (0x10101u * i));
  IDirect3DTexture8* texture = MakeTexture(texels);
  const int tw = c.along_v ? 1 : c.target_size;
  const int th = c.along_v ? c.target_size : 1;
  IDirect3DSurface8* target = Level0(MakeTarget(static_cast<UINT>(tw), static_cast<UINT>(th)));
  device_->SetTextureStageState(0, c.along_v ? D3DTSS_ADDRESSV : D3DTSS_ADDRESSU, c.address);

  const auto fw = static_cast<float>(tw), fh = static_cast<float>(th);
  const float u0 = c.along_v ? 0 : c.from, u1 = c.along_v ? 0 : c.to;
  const float v0 = c.along_v ? c.from : 0, v1 = c.along_v ? c.to : 0;
  ASSERT_EQ(Draw(target, texture, D3DPT_TRIANGLEFAN,
                 {At(0, 0, u0, v0), At(fw, 0, u1, v0), At(fw, fh, u1, v1), At(0, fh, u0, v1)}),
            S_OK);
  const Pixels drawn = ReadSurface(target);
  for (int i = 0; i < c.target_size; ++i) {
    EXPECT_EQ(drawn.values[i], texels.values[ExpectedTexel(c, i)]) << "pixel " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointSampling,
    ::testing::Values(
        // Every sample on a border, then every other one halfway into a texel.
        SampleCase{"BordersTakeTheHigherTexel", false, 0, 1, 8, D3DTADDRESS_WRAP},
        SampleCase{"HalfTexelsFloor", false, 0, 1, 16, D3DTADDRESS_WRAP},
        SampleCase{"WrapBelowZero", false, -1, 0, 16, D3DTADDRESS_WRAP},
        SampleCase{"WrapFromOneUp", false, 1, 2, 16, D3DTADDRESS_WRAP},
        SampleCase{"WrapFarOut", false, -3, 5, 32, D3DTADDRESS_WRAP},
        SampleCase{"ClampBothSides", false, -1, 2, 24, D3DTADDRESS_CLAMP},
        SampleCase{"BackwardsRun", false, 1, 0, 16, D3DTADDRESS_WRAP},
        SampleCase{"VerticalWrapBelowZero", true, -1, 0, 16, D3DTADDRESS_WRAP},
        SampleCase{"VerticalClamp", true, -0.5f, 1.5f, 16, D3DTADDRESS_CLAMP}),
    [](const ::testing::TestParamInfo<SampleCase>& c) { return std::string(c.param.name); });

TEST_F(DeviceTest, OnlyLevelZeroOfAMipChainIsSampled) {
  Out<IDirect3DTexture8> texture;
  ASSERT_EQ(device_->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
  WriteLevel(texture.get(), 0, Filled(4, 4, 0xFF00FF00));
  WriteLevel(texture.get(), 1, Filled(2, 2, 0xFFFF0000));
  WriteLevel(texture.get(), 2, Filled(1, 1, 0xFF0000FF));
  IDirect3DSurface8* target = Level0(MakeTarget(2, 2));  // a minifying draw
  ASSERT_EQ(Draw(target, texture.get(), D3DPT_TRIANGLEFAN,
                 {At(0, 0, 0, 0), At(2, 0, 1, 0), At(2, 2, 1, 1), At(0, 2, 0, 1)}),
            S_OK);
  EXPECT_EQ(Difference(ReadSurface(target), Filled(2, 2, 0xFF00FF00), "target"), "");
}

}  // namespace
}  // namespace quorvale::testing
