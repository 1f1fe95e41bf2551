// Present, device loss and Reset: what is presented where, the cooperative level on the way
// back from a loss, and the default-pool objects that stop a reset.
#include "platform/common/presentation.h"
#include "platform/common/ref_counted.h"
#include "platform/seams/device_seam.h"
#include "platform/seams/presentation_seam.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

using seams::LastHeadlessFrame;

// Drives the fixture's device_ through presenting, losing and resetting, and checks the outcome
// from outside: the frame recorded for a window, the answer of TestCooperativeLevel and the count
// of live objects. A loss comes either from InjectDeviceLoss, with a chosen number of reports, or
// from a presentation target whose Show returns false. In both cases the device presents again
// only after a Reset that returns S_OK. The two parameterised suites run one sequence over several
// report counts and over several kinds of held object.
TEST_F(DeviceTest, AHeadlessPresentKeepsTheBackBuffer) {
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1, 0), S_OK);
  // D3DRECT holds two corners, with the right and bottom edges exclusive, so this covers just
  // pixels (0,0) and (1,0). These are values[0] and values[1] below; a flipped or mirrored frame
  // would show them elsewhere.
  const D3DRECT corner = {0, 0, 2, 1};
  ASSERT_EQ(device_->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFFFFFF, 1, 0), S_OK);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  const seams::WindowFrame* frame = LastHeadlessFrame(kTestWindow);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 64);
  EXPECT_EQ(frame->height, 64);
  Pixels expected = Filled(64, 64, 0xFF336699);
  expected.values[0] = expected.values[1] = 0xFFFFFFFF;
  EXPECT_EQ(Difference(Pixels{frame->width, frame->height, frame->pixels}, expected, "shown"), "");
}

TEST_F(DeviceTest, PresentGoesToTheFocusWindowWithoutADeviceWindow) {
  D3DPRESENT_PARAMETERS params = WindowedParams(8, 8);
  params.hDeviceWindow = nullptr;
  Recreate(params);  // the fixture's focus window is kTestWindow
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  ASSERT_NE(LastHeadlessFrame(kTestWindow), nullptr);
  // An invented handle that only names where the frame goes. Present's third argument overrides
  // the destination for that one call, so the frame must turn up under this handle.
  HWND const other = reinterpret_cast<HWND>(std::uintptr_t{0x0F});
  ASSERT_EQ(device_->Present(nullptr, nullptr, other, nullptr), S_OK);
  EXPECT_NE(LastHeadlessFrame(other), nullptr);
}

TEST_F(DeviceTest, PresentRefusesScenesAndPartialPresents) {
  const RECT rect = {0, 0, 4, 4};
  EXPECT_EQ(device_->Present(&rect, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->Present(nullptr, &rect, nullptr, nullptr), D3DERR_INVALIDCALL);
  // The arguments of the next Present are the ones accepted elsewhere, so the open scene is the
  // only reason left to refuse it.
  device_->BeginScene();
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  device_->EndScene();
  // A refused Present must fail before it shows anything, so no frame may have been recorded for
  // the window.
  EXPECT_EQ(LastHeadlessFrame(kTestWindow), nullptr);
}

// The cooperative level after a loss with n DEVICELOST reports, then after a good Reset.
class LossSequence : public DeviceTest, public ::testing::WithParamInterface<int> {};

TEST_P(LossSequence, ReportsLostThenNotResetThenOk) {
  const int lost_reports = GetParam();
  EXPECT_EQ(device_->TestCooperativeLevel(), S_OK);
  seams::InjectDeviceLoss(device_, lost_reports);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // Only TestCooperativeLevel uses up a report. With lost_reports = 1, the failed Present and the
  // failed Reset must both leave the count alone, or the question inside the loop would already
  // get DEVICENOTRESET.
  for (int i = 0; i < lost_reports; ++i) {
    EXPECT_EQ(device_->Reset(&params_), D3DERR_DEVICELOST) << "report " << i;
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST) << "report " << i;
  }
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Asked twice because DEVICENOTRESET is not used up by asking: it stays until a Reset succeeds.
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Present does not tell the two stages apart; it still says DEVICELOST when the device is ready
  // for a reset.
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  ASSERT_EQ(device_->Reset(&params_), S_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), S_OK);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
}

// With 0 the loop is skipped and the first question after the loss already gets DEVICENOTRESET; 3
// shows that the reports are counted and not just a flag.
INSTANTIATE_TEST_SUITE_P(Reports, LossSequence, ::testing::Values(0, 1, 3));

// A window whose surface is gone for good.
class LostWindow : public platform::PresentationTarget {
 public:
  bool Show(const platform::FrameView&) override { return false; }
};

TEST_F(DeviceTest, AWindowThatLostItsSurfaceLosesTheDevice) {
  LostWindow window;
  platform::AttachPresentationTarget(kTestWindow, &window);
  const HRESULT presented = device_->Present(nullptr, nullptr, nullptr, nullptr);
  // Detached before any check, because window is a local whose address was handed over. The last
  // Present also depends on it: with the target still attached, Show would return false again and
  // the device would be lost once more.
  platform::DetachPresentationTarget(kTestWindow);
  EXPECT_EQ(presented, D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  ASSERT_EQ(device_->Reset(&params_), S_OK);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
}

// What stops a reset: a default-pool object that something outside the device still holds.
enum class Held { kRenderTargetTexture, kItsLevelAlone, kBackBuffer, kDepthBuffer, kPlainTexture };

// The name becomes the end of the test's name, so it must be unique in the list and use only
// letters, digits and underscores.
struct HeldCase {
  const char* name;
  Held what;
};

// One reference to the object, which the caller owns.
IUnknown* Hold(IDirect3DDevice8* device, Held what) {
  IDirect3DTexture8* texture = nullptr;
  IDirect3DSurface8* surface = nullptr;
  switch (what) {
    case Held::kRenderTargetTexture:
    case Held::kItsLevelAlone:
      device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                            &texture);
      if (what == Held::kRenderTargetTexture) return texture;
      texture->GetSurfaceLevel(0, &surface);
      // Released only after the level has been fetched with a reference of its own. From here the
      // level is all that is held outside the device, and it must block the reset just as the
      // texture does.
      texture->Release();
      return surface;
    case Held::kBackBuffer:
      device->GetRenderTarget(&surface);
      return surface;
    case Held::kDepthBuffer:
      device->GetDepthStencilSurface(&surface);
      return surface;
    case Held::kPlainTexture:
      // Usage 0, so this is no render target: being in the default pool is enough to block.
      device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture);
      return texture;
  }
  return nullptr;
}

class ResetBlocked : public DeviceTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(ResetBlocked, UntilTheObjectIsReleased) {
  Recreate(WindowedParams(32, 32, true));
  // Adopt takes over the reference from Hold without adding another, so held.Reset() below gives
  // up the only one outside the device.
  Ref<IUnknown> held = Ref<IUnknown>::Adopt(Hold(device_, GetParam().what));
  ASSERT_TRUE(held);
  // With zero reports the device is ready for a reset at once, so the refusal that follows comes
  // from the held object and is INVALIDCALL, not DEVICELOST.
  seams::InjectDeviceLoss(device_, 0);
  EXPECT_EQ(device_->Reset(&params_), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  held.Reset();
  EXPECT_EQ(device_->Reset(&params_), S_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, ResetBlocked,
    ::testing::Values(HeldCase{"RenderTargetTexture", Held::kRenderTargetTexture},
                      HeldCase{"ItsLevelAlone", Held::kItsLevelAlone},
                      HeldCase{"BackBuffer", Held::kBackBuffer},
                      HeldCase{"DepthBuffer", Held::kDepthBuffer},
                      HeldCase{"PlainDefaultPoolTexture", Held::kPlainTexture}),
    [](const ::testing::TestParamInfo<HeldCase>& c) { return std::string(c.param.name); });

// The device's own references (bindings) do not count: the program resets with its last render
// target still bound as a texture and its back buffer current.
TEST_F(DeviceTest, ResetReleasesWhatOnlyTheDeviceHolds) {
  Recreate(WindowedParams(32, 32, true));
  // Counted after Recreate, so that the objects of the new device are part of the baseline.
  const int before = platform::LiveObjectCount();
  {
    Out<IDirect3DTexture8> target;
    Out<IDirect3DTexture8> picture;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target),
              S_OK);
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &picture), S_OK);
    Out<IDirect3DSurface8> level;
    target->GetSurfaceLevel(0, &level);
    device_->SetRenderTarget(level.get(), nullptr);
    device_->SetTexture(0, target.get());
    device_->SetTexture(1, picture.get());
  }
  // Shows that the bindings alone kept the objects alive past the scope; without this the equality
  // below would prove little.
  EXPECT_GT(platform::LiveObjectCount(), before);
  ASSERT_EQ(device_->Reset(&params_), S_OK);
  // Equality covers the managed picture too: Reset drops its binding, which was the last reference
  // to it.
  EXPECT_EQ(platform::LiveObjectCount(), before);
}

TEST_F(DeviceTest, ResetRestoresTheDefaultsAndTheNewSwapChain) {
  {
    Out<IDirect3DTexture8> target;  // only the device holds it when the reset comes
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target),
              S_OK);
    Out<IDirect3DSurface8> level;
    target->GetSurfaceLevel(0, &level);
    device_->SetRenderTarget(level.get(), nullptr);
  }
  Out<IDirect3DTexture8> picture;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &picture), S_OK);
  // Each setting from here to BeginScene differs from its default, so a value that merely survived
  // the reset cannot pass for a restored one.
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device_->SetTexture(0, picture.get());
  device_->SetVertexShader(kVertexFvf);
  device_->BeginScene();
  // Width and height differ from each other, so swapping them would show in the back buffer and
  // viewport checks.
  D3DPRESENT_PARAMETERS params = WindowedParams(20, 10, true);
  ASSERT_EQ(device_->Reset(&params), S_OK);

  DWORD value = 0;
  device_->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, DWORD{D3DCULL_CCW});
  device_->GetRenderState(D3DRS_ZENABLE, &value);
  EXPECT_EQ(value, DWORD{D3DZB_TRUE});  // the new swap chain has a depth buffer
  device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, DWORD{D3DTOP_MODULATE});
  device_->GetVertexShader(&value);
  EXPECT_EQ(value, 0u);
  Out<IDirect3DBaseTexture8> bound;
  device_->GetTexture(0, &bound);
  // The texture is unbound although picture still holds it; being managed, it did not stop the
  // reset either.
  EXPECT_EQ(bound.get(), nullptr);
  Out<IDirect3DSurface8> back_buffer;
  ASSERT_EQ(device_->GetRenderTarget(&back_buffer), S_OK);
  D3DSURFACE_DESC desc{};
  back_buffer->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 20u);
  EXPECT_EQ(desc.Height, 10u);
  D3DVIEWPORT8 viewport{};
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 20u);
  EXPECT_EQ(viewport.Height, 10u);
  EXPECT_EQ(device_->BeginScene(), S_OK);  // the scene ended with the reset
  device_->EndScene();
  // The managed texture survived and still belongs to the device.
  Out<IDirect3DDevice8> owner;
  EXPECT_EQ(picture->GetDevice(&owner), S_OK);
}

TEST_F(DeviceTest, ResetChecksItsParameters) {
  D3DPRESENT_PARAMETERS params = WindowedParams(0, 10);
  EXPECT_EQ(device_->Reset(&params), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->Reset(nullptr), D3DERR_INVALIDCALL);
  // The device was never lost here: a refused Reset by itself leaves it in the not-reset state,
  // and a valid Reset has to follow before it is usable.
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device_->Reset(&params_), S_OK);
}

}  // namespace
}  // namespace quorvale::testing
