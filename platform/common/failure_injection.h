// Where the layer asks whether a test wants this call to fail (see seams/failure_seam.h).
#pragma once

#include <windows.h>

#include <string_view>

namespace quorvale::platform {

// S_OK, or the failure a test injected for this call of operation.
HRESULT InjectedFailure(std::string_view operation);

}  // namespace quorvale::platform
