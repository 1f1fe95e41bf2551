// The Direct3D object: one adapter, described by the adapter profile, that makes devices.
#include <d3d8.h>

#include <new>

#include "platform/common/display_info.h"
#include "platform/common/failure_injection.h"
#include "platform/common/ref_counted.h"
#include "platform/d3d8/device/adapter.h"
#include "platform/d3d8/device/device.h"
#include "platform/d3d8/objects/add_ref.h"

namespace quorvale::d3d8 {

// Holds no fields of its own: the methods that depend on the adapter profile fetch the current one
// at each call, so a changed profile shows in the next answer.
class Direct3D final : public platform::RefCounted<IDirect3D8> {
 public:
  Direct3D() = default;

  // With one adapter, 0 is the only index the other methods accept.
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
  HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                            DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
  HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) override;
  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                       D3DPRESENT_PARAMETERS* pPresentationParameters,
                       IDirect3DDevice8** ppReturnedDeviceInterface) override;
};

namespace {

constexpr DWORD kVertexProcessingFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                         D3DCREATE_MIXED_VERTEXPROCESSING;

// Exactly one kind of vertex processing, and nothing else.
bool ValidBehavior(DWORD flags) {
  // flags & (flags - 1) drops the lowest set bit, so it is zero when a single bit is set: 0x40 &
  // 0x3F is 0, while 0x60 & 0x5F leaves 0x40 and is refused. Zero would pass that test as well,
  // hence its own check.
  return (flags & ~kVertexProcessingFlags) == 0 && flags != 0 && (flags & (flags - 1)) == 0;
}

// An attempt pairs the device type with the behaviour flags, so a profile can refuse hardware
// vertex processing and still let a software retry of the same type through.
bool Refused(const seams::AdapterProfile& profile, const seams::CreateAttempt& attempt) {
  for (const seams::CreateAttempt& refused : profile.refused) {
    if (refused == attempt) return true;
  }
  return false;
}

// Turns a failed allocation into false, so that no exception leaves CreateDevice through the COM
// interface.
bool Record(const seams::CreateAttempt& attempt) {
  try {
    RecordCreateAttempt(attempt);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

HRESULT Direct3D::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) {
  if (pMode == nullptr || Adapter != 0) return D3DERR_INVALIDCALL;
  // The profile can make this query fail; pMode is then left unwritten.
  if (CurrentAdapterProfile().display_mode_fails) return D3DERR_INVALIDCALL;
  const platform::DesktopSize desktop = platform::CurrentDesktopSize();
  pMode->Width = static_cast<UINT>(desktop.width);
  pMode->Height = static_cast<UINT>(desktop.height);
  // Only the size follows the desktop; the refresh rate and format are fixed.
  pMode->RefreshRate = 60;
  pMode->Format = D3DFMT_X8R8G8B8;
  return S_OK;
}

HRESULT Direct3D::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                    DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) {
  if (Adapter != 0) return D3DERR_INVALIDCALL;
  // The qualifier is needed: inside this method plain CheckFormat names the parameter, which hides
  // the free function.
  return d3d8::CheckFormat(DeviceType, AdapterFormat, Usage, RType, CheckFormat,
                           CurrentAdapterProfile());
}

HRESULT Direct3D::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) {
  // The device type is checked before AdapterCaps is asked, as the capabilities depend on it as
  // well as on the profile.
  if (pCaps == nullptr || Adapter != 0 || !IsDeviceType(DeviceType)) return D3DERR_INVALIDCALL;
  const seams::AdapterProfile& profile = CurrentAdapterProfile();
  if (profile.caps_fail) return D3DERR_INVALIDCALL;
  *pCaps = AdapterCaps(DeviceType, profile);
  return S_OK;
}

HRESULT Direct3D::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                               DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                               IDirect3DDevice8** ppReturnedDeviceInterface) {
  const seams::CreateAttempt attempt{DeviceType, BehaviorFlags};
  // Recorded before any argument is looked at, so calls that are refused or made to fail below are
  // in the record too. If recording runs out of memory, the call ends here with the output pointer
  // untouched.
  if (!Record(attempt)) return E_OUTOFMEMORY;
  if (ppReturnedDeviceInterface == nullptr) return D3DERR_INVALIDCALL;
  *ppReturnedDeviceInterface = nullptr;
  // From here on each failure leaves the caller's device pointer null, as it was cleared just
  // above.
  if (HRESULT injected; platform::FailureInjected("IDirect3D8::CreateDevice", injected))
    return injected;
  // Malformed calls are sorted out before the profile is consulted, so D3DERR_NOTAVAILABLE means a
  // well-formed combination that this adapter refuses, and a caller may try another.
  if (Adapter != 0 || !IsDeviceType(DeviceType) || !ValidBehavior(BehaviorFlags) ||
      pPresentationParameters == nullptr) {
    return D3DERR_INVALIDCALL;
  }
  const seams::AdapterProfile& profile = CurrentAdapterProfile();
  if (Refused(profile, attempt)) return D3DERR_NOTAVAILABLE;
  SwapChainDesc swap_chain;
  const HRESULT resolved =
      ResolveSwapChain(*pPresentationParameters, hFocusWindow, profile, swap_chain);
  // The resolver's own error code is passed on, and no device has been built yet.
  if (FAILED(resolved)) return resolved;
  // The device gets this object because it holds its Direct3D object and returns it from
  // GetDirect3D. A null result means there was no memory for it.
  Device* device = Device::Create(this, DeviceType, hFocusWindow, swap_chain);
  if (device == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
  *ppReturnedDeviceInterface = device;
  return S_OK;
}

}  // namespace quorvale::d3d8

IDirect3D8* WINAPI Direct3DCreate8(UINT SDKVersion) {
  using quorvale::d3d8::CurrentAdapterProfile;
  // Null is the only failure report this entry point has, so a wrong SDK version and a profile
  // that fails creation look the same to the program.
  if (SDKVersion != D3D_SDK_VERSION || CurrentAdapterProfile().create_fails) return nullptr;
  return quorvale::d3d8::MakeObject<quorvale::d3d8::Direct3D>();
}
