/*
 * Gives each loader test a device and a working folder of its own, and puts the process back
 * afterwards. SetUp counts live platform objects before making the device, and TearDown compares
 * after releasing it, so a leaked texture fails its test. Refusal checks go through the same load
 * call as successful ones, with an allocation probe around it.
 */
#include "tests/platform/d3dx8/support/loader_fixture.h"

#include <cstdint>
#include <cstring>

#include "platform/common/ref_counted.h"
#include "tests/platform/d3dx8/support/allocation_probe.h"
#include "tests/support/headless_device.h"

namespace quorvale::d3dx8::testing {

void LoaderTest::SetUp() {
  objects_before_ = platform::LiveObjectCount();
  ASSERT_FALSE(folder_.empty()) << "no scratch folder";
  previous_folder_ = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  CreateDevice();
}

void LoaderTest::TearDown() {
  ReleaseDevice();
  seams::ResetAdapterProfile();
  std::filesystem::current_path(previous_folder_);
  EXPECT_EQ(platform::LiveObjectCount(), objects_before_) << "platform objects left alive";
}

void LoaderTest::UseDevice(const seams::AdapterProfile& profile) {
  ReleaseDevice();
  // The profile is set while no device lives, so the new device is the first made under it.
  seams::SetAdapterProfile(profile);
  CreateDevice();
}

void LoaderTest::CreateDevice() {
  device_ = CreateHeadlessDevice();
  ASSERT_NE(device_, nullptr);
}

void LoaderTest::ReleaseDevice() {
  if (device_ != nullptr) device_->Release();
  device_ = nullptr;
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
    // Rows are copied singly because Pitch may exceed the row's own bytes. Texels are taken to be
    // four bytes, as in the format LoadAsTheProgramDoes requests.
    std::memcpy(&picture.At(0, y), static_cast<const char*>(locked.pBits) + y * locked.Pitch,
                desc.Width * 4u);
  }
  texture->UnlockRect(level);
  return picture;
}

void LoaderTest::ExpectRefusedCheaply(HRESULT result, const std::vector<std::string>& words) {
  // Far more than the small files refused here need, far less than any of their headers claim.
  constexpr std::size_t kSmallAllocation = 64 * 1024;
  // A non-null marker that is never dereferenced: the null expected below proves the loader wrote
  // it.
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(std::uintptr_t{0x1});
  HRESULT hr = S_OK;
  std::size_t largest = 0;
  {
    // The probe's scope covers the load alone, keeping the strings built later out of the figure.
    const LargestAllocation probe;
    hr = LoadAsTheProgramDoes("cat.bmp", &texture);
    largest = probe.bytes();
  }
  EXPECT_EQ(hr, result) << ErrorString(hr);
  EXPECT_EQ(texture, nullptr);
  EXPECT_LT(largest, kSmallAllocation);
  const std::string reason = ErrorString(hr);
  std::size_t at = 0;
  for (const std::string& word : words) {
    // Each search starts where the last word was found; once one is missing, the later ones fail
    // too.
    at = reason.find(word, at);
    EXPECT_NE(at, std::string::npos) << "\"" << word << "\" not in: " << reason;
  }
}

Pixels AsPixels(const Picture& picture) {
  return {static_cast<int>(picture.width), static_cast<int>(picture.height), picture.texels};
}

}  // namespace quorvale::d3dx8::testing
