// The Direct3D object: one adapter, described by the adapter profile, that makes devices.
#pragma once

#include <d3d8.h>

#include "platform/common/ref_counted.h"

namespace quorvale::platform {

// A distinct type from quorvale::d3d8::Direct3D, the one Direct3DCreate8 makes, though both
// override the same methods; a pointer to one must not be cast to the other.
class Direct3D final : public RefCounted<IDirect3D8> {
 public:
  Direct3D() = default;

  // Direct3D numbers adapters from zero, so a count of one leaves 0 as the valid index.
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
  HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                            DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
  HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) override;
  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                       D3DPRESENT_PARAMETERS* pPresentationParameters,
                       IDirect3DDevice8** ppReturnedDeviceInterface) override;
};

}  // namespace quorvale::platform
