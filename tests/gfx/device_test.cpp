// InitDevice against adapter profiles: the order in which device types and behaviours are tried,
// the depth format, and the ways it fails.
#include "gfx/device.h"

#include <gtest/gtest.h>

#include "gfx/globals.h"
#include "platform/seams/adapter_seam.h"
#include "platform/seams/objects_seam.h"

namespace {

using quorvale::seams::AdapterProfile;
using quorvale::seams::CreateAttempt;

constexpr DWORD kHw = D3DCREATE_HARDWARE_VERTEXPROCESSING;
constexpr DWORD kMixed = D3DCREATE_MIXED_VERTEXPROCESSING;
constexpr DWORD kSw = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
constexpr D3DDEVTYPE kHal = D3DDEVTYPE_HAL;
constexpr D3DDEVTYPE kRef = D3DDEVTYPE_REF;
// An arbitrary non-null handle; the tests only check that it comes back in hDeviceWindow.
HWND const kWindow = reinterpret_cast<HWND>(std::uintptr_t{0x52});

class InitDeviceTest : public ::testing::Test {
 protected:
  // The profile must be in place before InitDevice runs, and the log is cleared so that it holds
  // this call's attempts alone.
  void Init(const AdapterProfile& profile) {
    quorvale::seams::SetAdapterProfile(profile);
    quorvale::seams::ClearCreateDeviceAttempts();
    result_ = InitDevice(kWindow);
  }
  // Runs even after a failed ASSERT. Teardown comes before the count, so an object still alive
  // there is a leak, and the profile is reset so that it cannot carry over into the next test.
  void TearDown() override {
    Teardown();
    quorvale::seams::ResetAdapterProfile();
    EXPECT_EQ(quorvale::seams::LiveObjectCount(), 0);
  }
  HRESULT result_ = S_OK;
};

// One adapter and what InitDevice must do with it. The attempts list is the complete sequence,
// including the accepted one that ends it when the result is S_OK.
struct FallbackCase {
  const char* name;
  AdapterProfile profile;
  std::vector<CreateAttempt> attempts;
  HRESULT result;
};

class FallbackOrder : public InitDeviceTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackOrder, TriesDeviceTypesAndBehavioursInTheFixedOrder) {
  const FallbackCase& c = GetParam();
  Init(c.profile);
  EXPECT_EQ(result_, c.result);
  // Compares whole lists, so an extra, missing or reordered attempt fails, even if a device is
  // created in the end.
  EXPECT_EQ(quorvale::seams::CreateDeviceAttempts(), c.attempts);
  // The global device must be set exactly when the call succeeds; a failure may not leave a
  // pointer behind.
  EXPECT_EQ(g_pDevice != NULL, c.result == S_OK);
}

AdapterProfile WithShaders(DWORD vs, DWORD ps) {
  AdapterProfile profile;
  profile.vertex_shader_version = vs;
  profile.pixel_shader_version = ps;
  return profile;
}

// Only the listed pairs of device type and behaviour are refused; the other fields keep their
// defaults, so the search starts where it does for a default adapter.
AdapterProfile Refusing(std::vector<CreateAttempt> refused) {
  AdapterProfile profile;
  profile.refused = std::move(refused);
  return profile;
}

AdapterProfile CapsFail() {
  AdapterProfile profile;
  profile.caps_fail = true;
  return profile;
}

// Serves both as the refusal list and as the expected order: with all six pairs refused, each must
// be tried once, hardware device first, before E_FAIL.
const std::vector<CreateAttempt> kEverything = {{kHal, kHw}, {kHal, kMixed}, {kHal, kSw},
                                                {kRef, kHw}, {kRef, kMixed}, {kRef, kSw}};

INSTANTIATE_TEST_SUITE_P(
    Profiles, FallbackOrder,
    ::testing::Values(FallbackCase{"ShadersOneOne",
                                   WithShaders(D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1)),
                                   {{kHal, kHw}},
                                   S_OK},
                      FallbackCase{"ShadersExactlyOneZero",
                                   WithShaders(D3DVS_VERSION(1, 0), D3DPS_VERSION(1, 0)),
                                   {{kHal, kHw}},
                                   S_OK},
                      FallbackCase{"NoVertexShaders",
                                   WithShaders(D3DVS_VERSION(0, 0), D3DPS_VERSION(1, 1)),
                                   {{kHal, kMixed}},
                                   S_OK},
                      FallbackCase{"NoPixelShaders",
                                   WithShaders(D3DVS_VERSION(1, 1), D3DPS_VERSION(0, 0)),
                                   {{kRef, kHw}},
                                   S_OK},
                      FallbackCase{"HalRefusedEntirely",
                                   Refusing({{kHal, kHw}, {kHal, kMixed}, {kHal, kSw}}),
                                   {{kHal, kHw}, {kHal, kMixed}, {kHal, kSw}, {kRef, kHw}},
                                   S_OK},
                      FallbackCase{"EveryAttemptRefused", Refusing(kEverything), kEverything,
                                   E_FAIL},
                      // A failed query leaves the cleared record: zeros start at the reference
                      // device with mixed vertex processing.
                      FallbackCase{"CapsQueryFails", CapsFail(), {{kRef, kMixed}}, S_OK}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(InitDeviceTest, FillsThePresentationParametersForAWindowed512SquareSwapChain) {
  Init(AdapterProfile{});
  // Stops here on failure, since the parameters are only worth checking for a device that was
  // created.
  ASSERT_EQ(result_, S_OK);
  EXPECT_EQ(g_PresentParams.BackBufferWidth, 512u);
  EXPECT_EQ(g_PresentParams.BackBufferHeight, 512u);
  EXPECT_EQ(g_PresentParams.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(g_PresentParams.BackBufferCount, 1u);
  EXPECT_EQ(g_PresentParams.SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
  EXPECT_EQ(g_PresentParams.hDeviceWindow, kWindow);
  EXPECT_EQ(g_PresentParams.Windowed, TRUE);
  EXPECT_EQ(g_PresentParams.EnableAutoDepthStencil, TRUE);
  EXPECT_EQ(g_PresentParams.AutoDepthStencilFormat, D3DFMT_D24S8);
}

TEST_F(InitDeviceTest, ChoosesD16WhenTheDisplayCannotHaveD24S8) {
  AdapterProfile profile;
  // The single change from the default profile, for which the test above expects D24S8, so the
  // different format can only come from this flag.
  profile.d24s8_supported = false;
  Init(profile);
  ASSERT_EQ(result_, S_OK);
  EXPECT_EQ(g_PresentParams.AutoDepthStencilFormat, D3DFMT_D16);
}

TEST_F(InitDeviceTest, FailsWithoutAMessageWhenTheDisplayModeCannotBeRead) {
  AdapterProfile profile;
  profile.display_mode_fails = true;
  Init(profile);
  EXPECT_EQ(result_, E_FAIL);
  // The empty log tells this failure from the one where every attempt is refused: both return
  // E_FAIL, but here no device creation may be tried at all.
  EXPECT_TRUE(quorvale::seams::CreateDeviceAttempts().empty());
  EXPECT_EQ(g_pDevice, nullptr);
}

}  // namespace
