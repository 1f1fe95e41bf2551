// Losing a device and resetting it: a reset builds a new swap chain and default state, and is
// refused while default-pool objects are still held outside the device. A refused reset leaves the
// device lost until one succeeds.
#include <algorithm>

#include "platform/d3d8/device/adapter.h"
#include "platform/d3d8/device/device.h"
#include "platform/seams/device_seam.h"

namespace quorvale::d3d8 {

void DeviceLoss::Lose(int lost_reports) {
  phase_ = Phase::kLost;
  lost_reports_left_ = std::max(lost_reports, 0);
}

HRESULT DeviceLoss::Report() {
  if (phase_ == Phase::kOperational) return S_OK;
  if (phase_ == Phase::kLost && lost_reports_left_ > 0) {
    --lost_reports_left_;
    return D3DERR_DEVICELOST;
  }
  phase_ = Phase::kNotReset;
  return D3DERR_DEVICENOTRESET;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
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

}  // namespace quorvale::d3d8

namespace quorvale::seams {

void InjectDeviceLoss(IDirect3DDevice8* device, int lost_reports) {
  if (device == nullptr) return;
  static_cast<d3d8::Device*>(device)->Loss().Lose(lost_reports);
}

}  // namespace quorvale::seams
