// The adapter as the profile describes it: creation, display mode, caps, formats, and which
// devices CreateDevice makes.
#include <cstring>

#include "platform/common/display_info.h"
#include "platform/common/ref_counted.h"
#include "platform/seams/adapter_seam.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

using seams::AdapterProfile;
using seams::CreateAttempt;

constexpr DWORD kHw = D3DCREATE_HARDWARE_VERTEXPROCESSING;
constexpr DWORD kMixed = D3DCREATE_MIXED_VERTEXPROCESSING;
constexpr DWORD kSw = D3DCREATE_SOFTWARE_VERTEXPROCESSING;

// Each test starts from a count of live objects and must end with the same count, so a reference
// leaked by a test or by a failed call fails that test.
class Adapter : public ::testing::Test {
 protected:
  void SetUp() override { live_ = platform::LiveObjectCount(); }
  void TearDown() override {
    // The order matters: the object must be released before the live count is compared, and the
    // profile and the recorded attempts are reset so that the next test does not inherit them.
    if (d3d_ != nullptr) d3d_->Release();
    seams::ResetAdapterProfile();
    seams::ClearCreateDeviceAttempts();
    EXPECT_EQ(platform::LiveObjectCount(), live_);
  }
  // The profile is set before the object is created, so a profile that refuses creation takes
  // effect and null comes back. Call it once per test, because d3d_ holds a single reference for
  // TearDown to release.
  IDirect3D8* Create(const AdapterProfile& profile = {}) {
    seams::SetAdapterProfile(profile);
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    return d3d_;
  }
  IDirect3D8* d3d_ = nullptr;
  int live_ = 0;
};

TEST_F(Adapter, OnlyInterfaceVersion220IsMade) {
  // 219 and 221 lie on either side of the accepted 220, so a check for "at least" or "at most"
  // would fail here. The calls return null, so there is nothing to release.
  for (const UINT version : {0u, 120u, 219u, 221u}) {
    EXPECT_EQ(Direct3DCreate8(version), nullptr) << version;
  }
  EXPECT_NE(Create(), nullptr);
}

TEST_F(Adapter, AProfileCanRefuseTheDirect3DObject) {
  AdapterProfile profile;
  profile.create_fails = true;
  EXPECT_EQ(Create(profile), nullptr);
}

TEST_F(Adapter, TheDisplayModeIsTheDesktopInX8R8G8B8) {
  ASSERT_NE(Create(), nullptr);
  EXPECT_EQ(d3d_->GetAdapterCount(), 1u);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(d3d_->GetAdapterDisplayMode(0, &mode), S_OK);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(mode.Width, 1024u);
  EXPECT_EQ(mode.Height, 768u);
  // The same object is asked again after the desktop changes, so the mode has to be read at each
  // call and not kept from creation. The size is put back before the values are compared, because
  // later tests expect 1024 x 768.
  platform::SetDesktopSize({1920, 1200});
  ASSERT_EQ(d3d_->GetAdapterDisplayMode(0, &mode), S_OK);
  platform::SetDesktopSize({1024, 768});
  EXPECT_EQ(mode.Width, 1920u);
  EXPECT_EQ(mode.Height, 1200u);
  // With one adapter, 0 is the only valid ordinal.
  EXPECT_EQ(d3d_->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);
}

TEST_F(Adapter, AProfileCanFailTheDisplayMode) {
  AdapterProfile profile;
  profile.display_mode_fails = true;
  // Creation still succeeds under this profile: only the later query fails, so a caller has to
  // check both.
  ASSERT_NE(Create(profile), nullptr);
  D3DDISPLAYMODE mode{};
  EXPECT_EQ(d3d_->GetAdapterDisplayMode(0, &mode), D3DERR_INVALIDCALL);
}

// The texture caps and the size limit are expected values written out by hand, while the shader
// versions are compared with the profile itself.
struct CapsCase {
  const char* name;
  AdapterProfile profile;
  DWORD texture_caps;
  DWORD max_size;
};

AdapterProfile Pow2Only() {
  AdapterProfile profile;
  profile.pow2_textures_only = true;
  return profile;
}
// Version 0.0 for both shader kinds is how caps say that there are no shaders. The limit of 256
// differs from the default 4096, so a fixed answer would not pass.
AdapterProfile SmallTextures() {
  AdapterProfile profile;
  profile.max_texture_size = 256;
  profile.vertex_shader_version = D3DVS_VERSION(0, 0);
  profile.pixel_shader_version = D3DPS_VERSION(0, 0);
  return profile;
}

class Caps : public Adapter, public ::testing::WithParamInterface<CapsCase> {};

TEST_P(Caps, ReportTheProfileForBothDeviceTypes) {
  const CapsCase& c = GetParam();
  ASSERT_NE(Create(c.profile), nullptr);
  // One profile answers for the hardware and the reference device alike; only DeviceType differs,
  // repeating the type that was asked for.
  for (const D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF}) {
    D3DCAPS8 caps{};
    ASSERT_EQ(d3d_->GetDeviceCaps(0, type, &caps), S_OK);
    EXPECT_EQ(caps.DeviceType, type);
    EXPECT_EQ(caps.AdapterOrdinal, 0u);
    EXPECT_EQ(caps.TextureCaps, c.texture_caps);
    EXPECT_EQ(caps.MaxTextureWidth, c.max_size);
    EXPECT_EQ(caps.MaxTextureHeight, c.max_size);
    EXPECT_EQ(caps.VertexShaderVersion, c.profile.vertex_shader_version);
    EXPECT_EQ(caps.PixelShaderVersion, c.profile.pixel_shader_version);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, Caps,
    ::testing::Values(CapsCase{"Default", {}, 0, 4096},
                      CapsCase{"PowersOfTwoOnly", Pow2Only(), D3DPTEXTURECAPS_POW2, 4096},
                      CapsCase{"SmallTexturesNoShaders", SmallTextures(), 0, 256}),
    [](const ::testing::TestParamInfo<CapsCase>& c) { return std::string(c.param.name); });

TEST_F(Adapter, FailedCapsWriteNothing) {
  AdapterProfile profile;
  profile.caps_fail = true;
  ASSERT_NE(Create(profile), nullptr);
  D3DCAPS8 caps;
  // The structure is filled with a known byte pattern and copied, so the comparison after the
  // failed call notices a write to any field, even a write of zero.
  std::memset(&caps, 0xAB, sizeof caps);
  D3DCAPS8 untouched = caps;
  EXPECT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
  EXPECT_EQ(std::memcmp(&caps, &untouched, sizeof caps), 0);
  EXPECT_EQ(d3d_->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
}

// The flag matters only to the D24S8 rows. The D16 row has it off and still succeeds.
struct FormatCase {
  const char* name;
  bool d24s8_supported;
  D3DDEVTYPE type;
  D3DFORMAT format;
  HRESULT result;
};

class DepthFormats : public Adapter, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(DepthFormats, FollowTheProfile) {
  const FormatCase& c = GetParam();
  AdapterProfile profile;
  profile.d24s8_supported = c.d24s8_supported;
  ASSERT_NE(Create(profile), nullptr);
  EXPECT_EQ(d3d_->CheckDeviceFormat(0, c.type, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                    D3DRTYPE_SURFACE, c.format),
            c.result);
}

// A colour format as depth is merely not available, while a device type of 0, which is no
// enumerator, is an invalid call. That last row asks for D16, which is otherwise accepted, so the
// type alone causes the failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepthFormats,
    ::testing::Values(
        FormatCase{"D24S8Supported", true, D3DDEVTYPE_HAL, D3DFMT_D24S8, S_OK},
        FormatCase{"D24S8Missing", false, D3DDEVTYPE_HAL, D3DFMT_D24S8, D3DERR_NOTAVAILABLE},
        FormatCase{"D24S8OnTheReference", true, D3DDEVTYPE_REF, D3DFMT_D24S8, S_OK},
        FormatCase{"D16Always", false, D3DDEVTYPE_HAL, D3DFMT_D16, S_OK},
        FormatCase{"ColourIsNoDepth", true, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
        FormatCase{"NoDeviceType", true, static_cast<D3DDEVTYPE>(0), D3DFMT_D16,
                   D3DERR_INVALIDCALL}),
    [](const ::testing::TestParamInfo<FormatCase>& c) { return std::string(c.param.name); });

TEST_F(Adapter, EveryCreateDeviceAttemptIsRecordedAndRefusedPairsFail) {
  AdapterProfile profile;
  // A refusal matches the exact pair of device type and behaviour. The hardware device is refused
  // with kHw but is made with kMixed, and the reference device is refused with kMixed but is made
  // with kSw.
  profile.refused = {{D3DDEVTYPE_HAL, kHw}, {D3DDEVTYPE_REF, kMixed}};
  ASSERT_NE(Create(profile), nullptr);
  seams::ClearCreateDeviceAttempts();
  // Refused pairs give D3DERR_NOTAVAILABLE. Malformed requests give D3DERR_INVALIDCALL: kHw | kSw
  // names two kinds of vertex processing and 0 names none, where exactly one is required.
  const std::pair<CreateAttempt, HRESULT> attempts[] = {
      {{D3DDEVTYPE_HAL, kHw}, D3DERR_NOTAVAILABLE},
      {{D3DDEVTYPE_REF, kMixed}, D3DERR_NOTAVAILABLE},
      {{D3DDEVTYPE_HAL, kHw | kSw}, D3DERR_INVALIDCALL},
      {{D3DDEVTYPE_HAL, 0}, D3DERR_INVALIDCALL},
      {{static_cast<D3DDEVTYPE>(0), kSw}, D3DERR_INVALIDCALL},
      {{D3DDEVTYPE_HAL, kMixed}, S_OK},
      {{D3DDEVTYPE_REF, kSw}, S_OK}};
  std::vector<CreateAttempt> expected;
  for (const auto& [attempt, result] : attempts) {
    // The parameters are made afresh for each attempt because CreateDevice can write into them, so
    // one attempt must not shape the next.
    D3DPRESENT_PARAMETERS params = WindowedParams(16, 16, true);
    // The pointer starts as a non-null dummy, so the null check below passes only if a failed
    // CreateDevice actually writes null to it.
    IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(std::uintptr_t{1});
    EXPECT_EQ(
        d3d_->CreateDevice(0, attempt.device_type, kTestWindow, attempt.behavior, &params, &device),
        result)
        << attempt.device_type << "/" << attempt.behavior;
    EXPECT_EQ(device != nullptr, result == S_OK);
    if (device != nullptr) device->Release();
    // Failed attempts are added as well: the record must hold all seven, in call order, whatever
    // their result.
    expected.push_back(attempt);
  }
  EXPECT_EQ(seams::CreateDeviceAttempts(), expected);
}

// Each case starts from valid windowed parameters and applies its change, so the result can be put
// down to that change. The change is a plain function pointer, so the lambdas in the table cannot
// capture anything.
struct ParamsCase {
  const char* name;
  void (*change)(D3DPRESENT_PARAMETERS&);
  HRESULT result;
};

class PresentParams : public Adapter, public ::testing::WithParamInterface<ParamsCase> {};

TEST_P(PresentParams, AreChecked) {
  AdapterProfile profile;
  // D24S8 is switched off for the whole table, but only the case that asks for it is affected; the
  // D16 case still succeeds.
  profile.d24s8_supported = false;
  ASSERT_NE(Create(profile), nullptr);
  D3DPRESENT_PARAMETERS params = WindowedParams(16, 16);
  GetParam().change(params);
  IDirect3DDevice8* device = nullptr;
  // The focus window is null, so the window in the parameters is the only one given. This is why
  // clearing hDeviceWindow leaves no window at all and the call fails.
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, kHw, &params, &device),
            GetParam().result);
  EXPECT_EQ(device != nullptr, GetParam().result == S_OK);
  if (device != nullptr) device->Release();
}

// Two kinds of failure are told apart: parameters that are wrong in themselves give
// D3DERR_INVALIDCALL, while full screen and multisampling, valid requests that this adapter does
// not offer, give D3DERR_NOTAVAILABLE. Swap effects run from 1 to 4, so 0 and 5 are the nearest
// values outside the range. A back buffer count of 0 is accepted, but 2 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresentParams,
    ::testing::Values(
        ParamsCase{"Plain", [](D3DPRESENT_PARAMETERS&) {}, S_OK},
        ParamsCase{"A8R8G8B8BackBuffer",
                   [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_A8R8G8B8; }, S_OK},
        ParamsCase{"CopyVsync",
                   [](D3DPRESENT_PARAMETERS& p) { p.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC; }, S_OK},
        ParamsCase{"NoSwapEffect",
                   [](D3DPRESENT_PARAMETERS& p) { p.SwapEffect = static_cast<D3DSWAPEFFECT>(0); },
                   D3DERR_INVALIDCALL},
        ParamsCase{"SwapEffectPastCopyVsync",
                   [](D3DPRESENT_PARAMETERS& p) { p.SwapEffect = static_cast<D3DSWAPEFFECT>(5); },
                   D3DERR_INVALIDCALL},
        ParamsCase{"NoBackBufferCount", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferCount = 0; },
                   S_OK},
        ParamsCase{"D16Depth",
                   [](D3DPRESENT_PARAMETERS& p) {
                     // The depth format is looked at together with this switch, so the depth cases
                     // set both.
                     p.EnableAutoDepthStencil = TRUE;
                     p.AutoDepthStencilFormat = D3DFMT_D16;
                   },
                   S_OK},
        ParamsCase{"UnsupportedD24S8",
                   [](D3DPRESENT_PARAMETERS& p) {
                     p.EnableAutoDepthStencil = TRUE;
                     p.AutoDepthStencilFormat = D3DFMT_D24S8;
                   },
                   D3DERR_INVALIDCALL},
        ParamsCase{"ColourAsDepth",
                   [](D3DPRESENT_PARAMETERS& p) {
                     p.EnableAutoDepthStencil = TRUE;
                     // This is a valid format for a back buffer, so the case shows that the depth
                     // format is checked against its own list.
                     p.AutoDepthStencilFormat = D3DFMT_X8R8G8B8;
                   },
                   D3DERR_INVALIDCALL},
        ParamsCase{"NoWidth", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 0; },
                   D3DERR_INVALIDCALL},
        ParamsCase{"NoHeight", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferHeight = 0; },
                   D3DERR_INVALIDCALL},
        ParamsCase{"DepthFormatAsBackBuffer",
                   [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_D16; },
                   D3DERR_INVALIDCALL},
        ParamsCase{"TwoBackBuffers", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferCount = 2; },
                   D3DERR_INVALIDCALL},
        ParamsCase{"NoWindowAtAll", [](D3DPRESENT_PARAMETERS& p) { p.hDeviceWindow = nullptr; },
                   D3DERR_INVALIDCALL},
        ParamsCase{"RefreshRateWhenWindowed",
                   [](D3DPRESENT_PARAMETERS& p) { p.FullScreen_RefreshRateInHz = 60; },
                   D3DERR_INVALIDCALL},
        ParamsCase{"FullScreen", [](D3DPRESENT_PARAMETERS& p) { p.Windowed = FALSE; },
                   D3DERR_NOTAVAILABLE},
        ParamsCase{"Multisampling",
                   [](D3DPRESENT_PARAMETERS& p) {
                     p.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(2);
                   },
                   D3DERR_NOTAVAILABLE}),
    [](const ::testing::TestParamInfo<ParamsCase>& c) { return std::string(c.param.name); });

// Two defaults are resolved in the caller's structure: the unknown format becomes the display's
// X8R8G8B8, and a count of 0 becomes 1.
TEST_F(Adapter, AnUnknownBackBufferFormatMeansTheDisplaysAndIsWrittenBack) {
  ASSERT_NE(Create(), nullptr);
  D3DPRESENT_PARAMETERS params = WindowedParams(16, 16, true);
  params.BackBufferFormat = D3DFMT_UNKNOWN;
  params.BackBufferCount = 0;
  Out<IDirect3DDevice8> device;
  ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_REF, kTestWindow, kSw, &params, &device), S_OK);
  EXPECT_EQ(params.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(params.BackBufferCount, 1u);
  Out<IDirect3DSurface8> back_buffer;
  ASSERT_EQ(device->GetRenderTarget(&back_buffer), S_OK);
  // The surface itself is asked too, since the written-back parameters alone would not prove which
  // format the buffer was made with.
  D3DSURFACE_DESC desc{};
  back_buffer->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
}

TEST_F(Adapter, TheDeviceHoldsItsDirect3DAndReportsItsCaps) {
  AdapterProfile profile;
  // 512 is not the default limit, so finding it in the device's caps shows that they come from
  // this profile.
  profile.max_texture_size = 512;
  ASSERT_NE(Create(profile), nullptr);
  D3DPRESENT_PARAMETERS params = WindowedParams(16, 16);
  Out<IDirect3DDevice8> device;
  ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_REF, kTestWindow, kMixed, &params, &device), S_OK);
  // Emptying d3d_ gives up the test's only reference here and keeps TearDown from releasing it a
  // second time. The raw pointer is kept for comparing addresses; from here the device's reference
  // keeps the object alive.
  IDirect3D8* d3d = std::exchange(d3d_, nullptr);
  d3d->Release();  // the device keeps it
  // GetDirect3D hands out a reference of its own. This Out and the device's release theirs when
  // the test body ends, before TearDown compares the live count.
  Out<IDirect3D8> owner;
  ASSERT_EQ(device->GetDirect3D(&owner), S_OK);
  EXPECT_EQ(owner.get(), d3d);
  EXPECT_EQ(owner->GetAdapterCount(), 1u);
  D3DCAPS8 caps{};
  ASSERT_EQ(device->GetDeviceCaps(&caps), S_OK);
  EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_REF);
  EXPECT_EQ(caps.MaxTextureWidth, 512u);
}

}  // namespace
}  // namespace quorvale::testing
