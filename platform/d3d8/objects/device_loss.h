// Whether a device is lost, and what TestCooperativeLevel reports on the way back:
// DEVICELOST for a number of calls, then DEVICENOTRESET until a Reset succeeds.
#pragma once

#include <d3d8.h>

namespace quorvale::platform {

class DeviceLoss {
 public:
  // Lost from now on; the first lost_reports queries say DEVICELOST, the later ones NOTRESET.
  void Lose(int lost_reports);
  bool IsLost() const { return phase_ != Phase::kOperational; }
  // Reset is refused while the loss is still being reported as DEVICELOST.
  bool CanReset() const { return phase_ != Phase::kLost || lost_reports_left_ == 0; }
  // What TestCooperativeLevel answers; each DEVICELOST answer uses up one report.
  HRESULT Report();
  void Recover() { phase_ = Phase::kOperational; }
  // A reset failed: the device stays unusable until one succeeds.
  void RequireReset() { phase_ = Phase::kNotReset; }

 private:
  enum class Phase { kOperational, kLost, kNotReset };
  Phase phase_ = Phase::kOperational;
  int lost_reports_left_ = 0;
};

}  // namespace quorvale::platform
