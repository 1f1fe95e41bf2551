// InitSceneResources stops at the first failing call, and teardown then releases exactly what was
// acquired before it, so no platform object outlives the program.
#include "gfx/resources.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/device.h"
#include "gfx/globals.h"
#include "platform/seams/failure_seam.h"
#include "platform/seams/objects_seam.h"
#include "tests/support/device_fixture.h"
#include "tests/support/map_facts.h"

namespace quorvale::testing {
namespace {

// Which of the scene's globals are held, in the order they are acquired: the picture, the back
// buffer, then texture and surface of each render target.
std::vector<bool> WhatIsAcquired() {
  // The order here must match the order of acquisition, because the tests compare this list with a
  // plain run of held entries followed by unheld ones.
  return {g_pImageTexture != NULL,     g_pBackBuffer != NULL,       g_pRenderTexture[0] != NULL,
          g_pRenderSurface[0] != NULL, g_pRenderTexture[1] != NULL, g_pRenderSurface[1] != NULL};
}

// The expected state after count acquisitions: FirstAcquired(3) marks the picture, the back buffer
// and the first target's texture as held, and the other three as not. The size 6 must equal the
// length of WhatIsAcquired's list, or no comparison could succeed, and count may not exceed it,
// since the index is unchecked.
std::vector<bool> FirstAcquired(int count) {
  std::vector<bool> acquired(6, false);
  for (int i = 0; i < count; ++i) acquired[i] = true;
  return acquired;
}

struct FailureCase {
  const char* name;
  const char* operation;
  // Counts calls of this operation alone, from 1, whichever step makes them: the picture's texture
  // is CreateTexture call 1, so the render targets' textures are calls 2 and 3.
  int nth;
  int acquired;  // how many of the globals, in order
  SceneStep step;
};

class SceneFailure : public ProgramTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SceneFailure, KeepsWhatWasAcquiredForTeardownToRelease) {
  const FailureCase& c = GetParam();
  WriteBmp24("cat.bmp", RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 1));
  ASSERT_EQ(InitDevice(kWindow), S_OK);
  // The device stays alive through this test, so the baseline is taken after InitDevice and the
  // count must come back to it, not to zero.
  const int deviceObjects = seams::LiveObjectCount();

  seams::FailCall(c.operation, c.nth, E_OUTOFMEMORY);
  // Starts as the step that is not expected, so the check below cannot pass if InitSceneResources
  // leaves the value unwritten.
  SceneStep failedStep = c.step == kSceneLoadPicture ? kSceneRenderTargets : kSceneLoadPicture;
  EXPECT_EQ(InitSceneResources(g_pDevice, &failedStep), E_OUTOFMEMORY);
  // Disarms the injected failure before the release and the checks, so it cannot reach beyond the
  // call under test.
  seams::ClearFailures();
  EXPECT_EQ(failedStep, c.step);
  EXPECT_EQ(WhatIsAcquired(), FirstAcquired(c.acquired));

  ReleaseSceneResources();
  EXPECT_EQ(WhatIsAcquired(), FirstAcquired(0));
  EXPECT_EQ(seams::LiveObjectCount(), deviceObjects);
}

// Each acquired count is the number of steps finished before the failing call. For SecondTarget,
// the third CreateTexture fails when the picture, the back buffer and the first target's texture
// and surface are held, which makes 4.
INSTANTIATE_TEST_SUITE_P(
    EachStep, SceneFailure,
    ::testing::Values(
        FailureCase{"Picture", "IDirect3DDevice8::CreateTexture", 1, 0, kSceneLoadPicture},
        FailureCase{"BackBuffer", "IDirect3DDevice8::GetRenderTarget", 1, 1, kSceneRenderTargets},
        FailureCase{"FirstTarget", "IDirect3DDevice8::CreateTexture", 2, 2, kSceneRenderTargets},
        FailureCase{"FirstSurface", "IDirect3DTexture8::GetSurfaceLevel", 1, 3,
                    kSceneRenderTargets},
        FailureCase{"SecondTarget", "IDirect3DDevice8::CreateTexture", 3, 4, kSceneRenderTargets},
        FailureCase{"SecondSurface", "IDirect3DTexture8::GetSurfaceLevel", 2, 5,
                    kSceneRenderTargets}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ProgramTest, AMissingPictureFailsWithTheLoadersResultAndAcquiresNothing) {
  ASSERT_EQ(InitDevice(kWindow), S_OK);
  // Seeded with the other step, so the picture step must really be reported. No cat.bmp is written
  // in this test, which is what makes the load fail.
  SceneStep failedStep = kSceneRenderTargets;
  EXPECT_EQ(InitSceneResources(g_pDevice, &failedStep), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(failedStep, kSceneLoadPicture);
  EXPECT_EQ(WhatIsAcquired(), FirstAcquired(0));
}

// Whatever the start got to, one teardown leaves every global null and no platform object alive.
TEST_P(SceneFailure, TeardownReleasesEverythingTheStartAcquired) {
  WriteBmp24("cat.bmp", RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 4));
  ASSERT_EQ(InitDevice(kWindow), S_OK);
  seams::FailCall(GetParam().operation, GetParam().nth, E_OUTOFMEMORY);
  EXPECT_EQ(InitSceneResources(g_pDevice), E_OUTOFMEMORY);
  seams::ClearFailures();

  // Unlike ReleaseSceneResources, this lets go of the device and the Direct3D object too, so the
  // live count must reach zero and not just the device's baseline.
  Teardown();
  EXPECT_EQ(WhatIsAcquired(), FirstAcquired(0));
  EXPECT_EQ(g_pDevice, nullptr);
  EXPECT_EQ(g_pD3D, nullptr);
  EXPECT_EQ(seams::LiveObjectCount(), 0);
  Teardown();  // a second one finds nothing left to release
  EXPECT_EQ(seams::LiveObjectCount(), 0);
}

TEST_F(ProgramTest, SetsTheFixedStatesForPointSampledTexelColours) {
  Start(RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 2));
  const std::pair<D3DRENDERSTATETYPE, DWORD> renderStates[] = {
      {D3DRS_ZENABLE, D3DZB_FALSE}, {D3DRS_LIGHTING, FALSE}, {D3DRS_ALPHABLENDENABLE, FALSE}};
  for (const auto& [state, expected] : renderStates) {
    // None of the expected values equals 0xDEAD, so a getter that writes nothing fails the check.
    DWORD value = 0xDEAD;
    g_pDevice->GetRenderState(state, &value);
    EXPECT_EQ(value, expected) << "render state " << state;
  }
  // Selecting the first argument, with the texture as that argument, passes the texel's colour on
  // unchanged. Point filtering takes one texel where linear filtering would blend neighbours.
  const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> stageStates[] = {
      {D3DTSS_COLOROP, D3DTOP_SELECTARG1},
      {D3DTSS_COLORARG1, D3DTA_TEXTURE},
      {D3DTSS_MAGFILTER, D3DTEXF_POINT},
      {D3DTSS_MINFILTER, D3DTEXF_POINT}};
  for (const auto& [state, expected] : stageStates) {
    DWORD value = 0xDEAD;
    g_pDevice->GetTextureStageState(0, state, &value);
    EXPECT_EQ(value, expected) << "stage state " << state;
  }
}

}  // namespace
}  // namespace quorvale::testing
