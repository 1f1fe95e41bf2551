// The loader's last failure, kept like a thread's last error so that D3DXGetErrorStringA can give
// the file's own cause rather than a generic text. The platform is single-threaded.
#pragma once

#include "platform/d3dx8/load_status.h"

namespace quorvale::d3dx8 {

// Keeps a failure, or forgets the last one when status succeeded.
void KeepLoadOutcome(const LoadStatus& status);
const LoadStatus& LastLoadFailure();

}  // namespace quorvale::d3dx8
