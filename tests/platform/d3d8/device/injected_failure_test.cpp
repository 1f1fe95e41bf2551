// The failure seam: a failure planned for the nth call of "Interface::Method" comes back from
// exactly that call, with no object handed out, and only once.
#include <functional>

#include "platform/seams/failure_seam.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

// It differs from both S_OK and the E_FAIL that result starts with, so the planned code cannot be
// mistaken for a success or for a result never written.
constexpr HRESULT kPlanned = E_OUTOFMEMORY;

// The operation is the name under which the failure is planned, and call must reach that same
// method exactly once, or the count of calls in the test no longer fits.
struct InjectedCase {
  const char* name;
  const char* operation;
  // Makes the call into result; true when it handed out an object (which it then releases).
  std::function<bool(IDirect3D8*, IDirect3DDevice8*, HRESULT&)> call;
  bool hands_out_an_object;
};

class InjectedFailure : public DeviceTest, public ::testing::WithParamInterface<InjectedCase> {
 protected:
  // Plans are dropped before the device is torn down, so one left over from a test that stopped
  // early cannot strike the teardown or a later test.
  void TearDown() override {
    seams::ClearFailures();
    DeviceTest::TearDown();
  }
};

TEST_P(InjectedFailure, ComesBackFromTheNamedCall) {
  const InjectedCase& c = GetParam();
  // With 2 as the planned call, the three calls below give S_OK, kPlanned and S_OK. The count
  // starts here, so calls made by the fixture's set-up do not use it up.
  seams::FailCall(c.operation, 2, kPlanned);
  HRESULT result = E_FAIL;
  EXPECT_EQ(c.call(d3d_, device_, result), c.hands_out_an_object);
  EXPECT_EQ(result, S_OK) << "the first call is not the planned one";
  EXPECT_FALSE(c.call(d3d_, device_, result));
  EXPECT_EQ(result, kPlanned);
  EXPECT_EQ(c.call(d3d_, device_, result), c.hands_out_an_object);
  EXPECT_EQ(result, S_OK) << "a planned failure happens once";
}

// The answer depends on the pointer alone, not on the result code, so an object handed out beside
// a failure would be noticed. The reference is released at once, which lets the test repeat the
// call freely.
template <class T>
bool HandedOut(T* object) {
  if (object == nullptr) return false;
  object->Release();
  return true;
}

bool CallCreateTexture(IDirect3D8*, IDirect3DDevice8* device, HRESULT& result) {
  // Starting from null makes a failed call read as "nothing handed out" whether it writes null or
  // leaves the pointer alone.
  IDirect3DTexture8* texture = nullptr;
  result = device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
  return HandedOut(texture);
}

bool CallGetRenderTarget(IDirect3D8*, IDirect3DDevice8* device, HRESULT& result) {
  IDirect3DSurface8* surface = nullptr;
  result = device->GetRenderTarget(&surface);
  return HandedOut(surface);
}

// Present has no out-parameter, so this is false on success too, and its table row says false to
// match.
bool CallPresent(IDirect3D8*, IDirect3DDevice8* device, HRESULT& result) {
  result = device->Present(nullptr, nullptr, nullptr, nullptr);
  return false;
}

// This one goes through the Direct3D object and makes a second device beside the fixture's own,
// which stays untouched.
bool CallCreateDevice(IDirect3D8* d3d, IDirect3DDevice8*, HRESULT& result) {
  D3DPRESENT_PARAMETERS params = WindowedParams(8, 8);
  IDirect3DDevice8* device = nullptr;
  result = d3d->CreateDevice(0, D3DDEVTYPE_HAL, kTestWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                             &params, &device);
  return HandedOut(device);
}

// The string and the function in a row must name the same method: with a mismatch the plan would
// never be met, and the second call would succeed where the test expects a failure.
INSTANTIATE_TEST_SUITE_P(
    Operations, InjectedFailure,
    ::testing::Values(
        InjectedCase{"CreateTexture", "IDirect3DDevice8::CreateTexture", CallCreateTexture, true},
        InjectedCase{"GetRenderTarget", "IDirect3DDevice8::GetRenderTarget", CallGetRenderTarget,
                     true},
        InjectedCase{"Present", "IDirect3DDevice8::Present", CallPresent, false},
        InjectedCase{"CreateDevice", "IDirect3D8::CreateDevice", CallCreateDevice, true}),
    [](const ::testing::TestParamInfo<InjectedCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quorvale::testing
