#include "tests/platform/d3dx8/support/loader_fixture.h"

#include <stdlib.h>

#include <cstring>

#include "platform/common/ref_counted.h"

namespace quorvale::d3dx8::testing {

namespace {
// The device wants a window; one without a presentation target presents headlessly.
HWND const kWindow = reinterpret_cast<HWND>(std::uintptr_t{0xD3D});
}  // namespace

void LoaderTest::SetUp() {
  objects_before_ = platform::LiveObjectCount();
  std::string pattern = (std::filesystem::temp_directory_path() / "d3dx8-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  previous_folder_ = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  CreateDevice();
}

void LoaderTest::TearDown() {
  ReleaseDevice();
  seams::ResetAdapterProfile();
  std::filesystem::current_path(previous_folder_);
  std::error_code ignored;
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(folder_, ignored);
  EXPECT_EQ(platform::LiveObjectCount(), objects_before_) << "platform objects left alive";
}

void LoaderTest::UseDevice(const seams::AdapterProfile& profile) {
  ReleaseDevice();
  seams::SetAdapterProfile(profile);
  CreateDevice();
}

void LoaderTest::CreateDevice() {
  d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d_, nullptr);
  D3DPRESENT_PARAMETERS params;
  std::memset(&params, 0, sizeof params);
  params.BackBufferWidth = 16;
  params.BackBufferHeight = 16;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.Windowed = TRUE;
  ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, kWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                               &params, &device_),
            S_OK);
}

void LoaderTest::ReleaseDevice() {
  if (device_ != nullptr) device_->Release();
  if (d3d_ != nullptr) d3d_->Release();
  device_ = nullptr;
  d3d_ = nullptr;
}

HRESULT LoaderTest::LoadAsTheProgramDoes(const char* file, IDirect3DTexture8** texture) {
  return D3DXCreateTextureFromFileExA(device_, file, 0, 0, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                      D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr,
                                      texture);
}

std::string LoaderTest::ErrorString(HRESULT hr) {
  char buffer[512] = {};
  EXPECT_EQ(D3DXGetErrorStringA(hr, buffer, sizeof buffer), S_OK);
  return buffer;
}

Picture LoaderTest::ReadLevel(IDirect3DTexture8* texture, UINT level) {
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->GetLevelDesc(level, &desc)) ||
      FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) {
    ADD_FAILURE() << "cannot read level " << level;
    return {};
  }
  Picture picture = BlankPicture(desc.Width, desc.Height);
  for (std::uint32_t y = 0; y < desc.Height; ++y) {
    std::memcpy(&picture.At(0, y), static_cast<const char*>(locked.pBits) + y * locked.Pitch,
                desc.Width * 4u);
  }
  texture->UnlockRect(level);
  return picture;
}

}  // namespace quorvale::d3dx8::testing
