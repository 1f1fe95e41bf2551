/*
 * Gives each test a fresh Direct3D 8 device and the means to make, fill and draw to its resources.
 * SetUp notes the number of live platform objects before it creates anything, and TearDown
 * compares against that number once everything is released. The make and lookup helpers return
 * plain pointers whose references are kept in one list, so callers must not release them. That
 * list is emptied when the device is replaced or the test ends, and pointers obtained earlier must
 * not be used after that.
 */
#include "tests/platform/d3d8/d3d8_fixture.h"

#include <cstring>
#include <random>

#include "platform/common/ref_counted.h"
#include "platform/seams/adapter_seam.h"
#include "platform/seams/presentation_seam.h"

namespace quorvale::testing {

D3DPRESENT_PARAMETERS WindowedParams(UINT width, UINT height, bool auto_depth) {
  D3DPRESENT_PARAMETERS params;
  // Fields that are not assigned below stay zero.
  std::memset(&params, 0, sizeof params);
  params.BackBufferWidth = width;
  params.BackBufferHeight = height;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = kTestWindow;
  params.Windowed = TRUE;
  params.EnableAutoDepthStencil = auto_depth ? TRUE : FALSE;
  params.AutoDepthStencilFormat = auto_depth ? D3DFMT_D24S8 : D3DFMT_UNKNOWN;
  return params;
}

void DeviceTest::SetUp() {
  seams::ResetAdapterProfile();
  // Taken before Direct3DCreate8, so that the interface itself counts as a leak if it outlives the
  // test.
  live_at_start_ = platform::LiveObjectCount();
  d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d_, nullptr);
  Recreate(WindowedParams(64, 64));
}

// The parameters come by value, so a caller may pass an altered copy of params_ or params_ itself.
// The kept resources go before the device that made them.
void DeviceTest::Recreate(D3DPRESENT_PARAMETERS params) {
  held_.clear();
  if (device_ != nullptr) device_->Release();
  // Cleared before the creation, so that after a failed CreateDevice the teardown finds null and
  // not a released device.
  device_ = nullptr;
  params_ = params;
  ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, kTestWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                               &params_, &device_),
            S_OK);
}

// Releases in the reverse order of creation: resources, device, interface. The null checks matter
// because googletest runs TearDown even when SetUp failed half way.
void DeviceTest::ReleaseAll() {
  held_.clear();
  if (device_ != nullptr) device_->Release();
  if (d3d_ != nullptr) d3d_->Release();
  device_ = nullptr;
  d3d_ = nullptr;
}

void DeviceTest::TearDown() {
  // Must come before the count, or the fixture's own objects would be reported as leaks.
  ReleaseAll();
  EXPECT_EQ(platform::LiveObjectCount(), live_at_start_) << "the test leaked platform objects";
  seams::ResetAdapterProfile();
  seams::ForgetHeadlessFrames();
}

IDirect3DTexture8* DeviceTest::MakeTarget(UINT width, UINT height) {
  IDirect3DTexture8* texture = nullptr;
  // EXPECT and not ASSERT, since a fatal assertion can only return from a function without a
  // result. A failure therefore carries on with the pointer as it is.
  EXPECT_EQ(device_->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, &texture),
            S_OK);
  held_.push_back(Ref<IUnknown>::Adopt(texture));
  return texture;
}

IDirect3DTexture8* DeviceTest::MakeTexture(const Pixels& pixels) {
  IDirect3DTexture8* texture = nullptr;
  EXPECT_EQ(
      device_->CreateTexture(static_cast<UINT>(pixels.width), static_cast<UINT>(pixels.height), 1,
                             0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
      S_OK);
  held_.push_back(Ref<IUnknown>::Adopt(texture));
  // After a failed creation there is nothing to lock, and the caller gets null.
  if (texture != nullptr) WriteLevel(texture, 0, pixels);
  return texture;
}

IDirect3DSurface8* DeviceTest::Level0(IDirect3DTexture8* texture) {
  IDirect3DSurface8* surface = nullptr;
  EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), S_OK);
  held_.push_back(Ref<IUnknown>::Adopt(surface));
  return surface;
}

// Changes only the target, the texture of stage 0 and the vertex format; other states stay as the
// test left them.
HRESULT DeviceTest::Draw(IDirect3DSurface8* target, IDirect3DTexture8* texture,
                         D3DPRIMITIVETYPE type, const std::vector<Vertex>& vertices) {
  EXPECT_EQ(device_->SetRenderTarget(target, nullptr), S_OK);
  device_->SetTexture(0, texture);
  device_->SetVertexShader(kVertexFvf);
  // Four fan vertices give 4 - 2 = 2 triangles, twelve list vertices give 12 / 3 = 4. The size is
  // unsigned, so a fan with fewer than two vertices would wrap to a huge count.
  const UINT count =
      static_cast<UINT>(type == D3DPT_TRIANGLEFAN ? vertices.size() - 2 : vertices.size() / 3);
  device_->BeginScene();
  const HRESULT result = device_->DrawPrimitiveUP(type, count, vertices.data(), sizeof(Vertex));
  // The scene is closed before the result is returned, so a refused draw does not leave it open
  // for the next one.
  device_->EndScene();
  return result;
}

// Unlike Draw, this leaves the texture of stage 0 alone: the test binds one, or null, beforehand.
HRESULT DeviceTest::DrawColoured(IDirect3DSurface8* target, D3DPRIMITIVETYPE type,
                                 const std::vector<ColouredVertex>& vertices) {
  EXPECT_EQ(device_->SetRenderTarget(target, nullptr), S_OK);
  device_->SetVertexShader(kColouredFvf);
  const UINT count =
      static_cast<UINT>(type == D3DPT_TRIANGLEFAN ? vertices.size() - 2 : vertices.size() / 3);
  device_->BeginScene();
  const HRESULT result =
      device_->DrawPrimitiveUP(type, count, vertices.data(), sizeof(ColouredVertex));
  device_->EndScene();
  return result;
}

// Asks for the depth buffer bound at the moment, so call it before Draw or ClearTo, which both
// unbind it.
IDirect3DSurface8* DeviceTest::AutoDepth() {
  IDirect3DSurface8* depth = nullptr;
  device_->GetDepthStencilSurface(&depth);
  return Keep(depth);
}

void DeviceTest::ClearTo(IDirect3DSurface8* target, D3DCOLOR colour) {
  ASSERT_EQ(device_->SetRenderTarget(target, nullptr), S_OK);
  // Clears colour only, as no depth buffer is attached at this point. The target stays bound
  // afterwards.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0), S_OK);
}

void WriteLevel(IDirect3DTexture8* texture, UINT level, const Pixels& pixels) {
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), S_OK);
  for (int y = 0; y < pixels.height; ++y) {
    // Rows are copied one at a time because the pitch may exceed the row's bytes: a picture 3
    // pixels wide copies 12 bytes per row, whatever the pitch. The level must hold 32-bit texels
    // and be at least as large as the picture.
    std::memcpy(static_cast<char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                &pixels.values[static_cast<std::size_t>(y) * pixels.width],
                static_cast<std::size_t>(pixels.width) * sizeof(std::uint32_t));
  }
  ASSERT_EQ(texture->UnlockRect(level), S_OK);
}

}  // namespace quorvale::testing
