// The ratios the device is held to: each benchmark of the device against its physical limit,
// measured in the same run.
#pragma once

#include <vector>

namespace quorvale::bench {

struct Goal {
  const char* ratio;
  std::vector<const char*> numerator;
  std::vector<const char*> denominator;  // the limit, a sum where it has two parts
  double at_most;
};

inline const Goal kGoals[] = {
    {"DisplayPass / IdealMagnify", {"BM_DisplayPass"}, {"BM_IdealMagnify"}, 1.5},
    {"MapPass / DirectGather", {"BM_MapPass"}, {"BM_DirectGather"}, 2.0},
    {"HeadlessFrame / IdealFrame", {"BM_HeadlessFrame"}, {"BM_IdealFrame"}, 1.0},
    {"StepFrame / (IdealFrame + DirectGather)",
     {"BM_StepFrame"},
     {"BM_IdealFrame", "BM_DirectGather"},
     1.0},
};

}  // namespace quorvale::bench
