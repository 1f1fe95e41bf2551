/*
 * Steps a lost device from reporting the loss to asking for a reset, and lets a loss be injected
 * from outside.
 */
#include "platform/d3d8/objects/device_loss.h"

#include <algorithm>

#include "platform/d3d8/device.h"
#include "platform/seams/device_seam.h"

namespace quorvale::platform {

void DeviceLoss::Lose(int lost_reports) {
  phase_ = Phase::kLost;
  // A negative count becomes 0, so the first Report already answers DEVICENOTRESET.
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

}  // namespace quorvale::platform

namespace quorvale::seams {

void InjectDeviceLoss(IDirect3DDevice8* device, int lost_reports) {
  if (device == nullptr) return;
  // The downcast is unchecked: device must be a platform::Device.
  static_cast<platform::Device*>(device)->Loss().Lose(lost_reports);
}

}  // namespace quorvale::seams
