// Reset: a new swap chain and default state, refused while default-pool objects are still held
// outside the device. A refused reset leaves the device lost until one succeeds.
#include "platform/common/failure_injection.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/objects/adapter_profile.h"

namespace quorvale::platform {

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
  if (const HRESULT injected = InjectedFailure("IDirect3DDevice8::Reset"); FAILED(injected)) {
    return injected;
  }
  if (pPresentationParameters == nullptr) return D3DERR_INVALIDCALL;
  if (!loss_.CanReset()) return D3DERR_DEVICELOST;
  SwapChainDesc swap_chain;
  HRESULT result = ResolveSwapChain(*pPresentationParameters, focus_window_,
                                    CurrentAdapterProfile(), swap_chain);
  if (SUCCEEDED(result) && DefaultPoolObjectsHeldOutside() > 0) result = D3DERR_INVALIDCALL;
  if (SUCCEEDED(result) && !BuildSwapChain(swap_chain)) result = D3DERR_OUTOFVIDEOMEMORY;
  if (FAILED(result)) {
    loss_.RequireReset();
    return result;
  }
  loss_.Recover();
  return S_OK;
}

}  // namespace quorvale::platform
