// Test seam: device loss (what a window last showed is presentation_seam.h). The program never
// includes this.
#pragma once

#include <d3d8.h>

namespace quorvale::seams {

// From now on Present fails with D3DERR_DEVICELOST. TestCooperativeLevel reports
// D3DERR_DEVICELOST for the next lost_reports calls, then D3DERR_DEVICENOTRESET until a Reset
// succeeds, then S_OK.
void InjectDeviceLoss(IDirect3DDevice8* device, int lost_reports);

}  // namespace quorvale::seams
